// What the main window's part of the Qt layer offers the other parts, and tests that look.
#pragma once

#include <QSize>

class QWidget;

namespace platform::qt {

// The game's id on the desktop: its desktop entry, icon and metadata go by this name.
inline constexpr char DesktopId[] = "org.norvik.Tumblet";

// The main window once it is open, else none.
QWidget* MainWindowWidget();
// The inner area the window was opened with: its width, and its height with the menu bar.
QSize InnerAreaSize();

// Shows the main window if it waits to be shown, with the picture start-up drew in place.
void ShowFinishedWindow();

// Closes the main window, and with it everything placed in it, as before OpenMainWindow.
void ReleaseMainWindow();

}  // namespace platform::qt
