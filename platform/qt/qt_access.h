// Read access to the Qt layer's widgets and pictures, for tests and tools that look at them.
#pragma once

#include <QImage>
#include <QWidget>

namespace platform::qt {

QWidget* MainWindowWidget();
QWidget* ScreenWidgetForTest();
const QImage& BackBufferImage();
const QImage& PresentedImage();
// What the drawing screen last told a screen reader, as the reader finds it.
class QAccessibleInterface* ScreenNoticeForTest();

// Everything EndProgram releases, without ending the process.
void ReleasePlatform();

}  // namespace platform::qt
