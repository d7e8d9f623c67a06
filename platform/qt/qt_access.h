// Read access to the Qt layer's widgets and pictures, for tests and tools that look at them.
#pragma once

#include <QImage>
#include <QWidget>

namespace platform::qt {

QWidget* MainWindowWidget();
QWidget* ScreenWidgetForTest();
const QImage& BackBufferImage();
const QImage& PresentedImage();

// Everything EndProgram releases, without ending the process.
void ReleasePlatform();

}  // namespace platform::qt
