// What only X gives the Qt layer. Where Qt runs on another platform each of these does nothing
// and answers none, so the portable code calls them without asking where it runs.
#pragma once

#include <QMargins>
#include <optional>

#include "platform/qt/start/start_up.h"

class QWidget;

namespace platform::qt {

// Whether an X server answers, with its default screen's size and the desktop's resolution;
// none where it does not.
std::optional<DisplayFacts> ProbeX11();

// Keeps Qt's own connection to the X server, once Qt has started on X.
void AdoptX11Connection();
// True once the connection to the X server has broken.
bool DisplayLost();
// Sends what waits in the connection's buffer, without waiting for the server.
void FlushDisplay();
// Waits for the X server to have handled every request sent so far.
void SyncWithDisplay();

// Asks a running window manager how wide the frame round the not yet mapped window will be; the
// question goes out at once and the answer is read later, so the two overlap other work.
void AskFrameExtents(QWidget* window);
// The frame the window manager will put round the window, where it has said so, waiting for the
// answer up to a deadline from the question; none when it was not asked or did not answer.
std::optional<QMargins> FrameExtentsAnswer();
// True when asking for the frame found a window manager running: one that handles the map
// request itself, and so maps the window a while after it is asked to.
bool WindowManagerRunning();

// Gives the not yet mapped window its first picture as its X background, so that the server
// shows it the moment the window maps.
void SetStartPicture(QWidget* window);
// Lets Qt alone paint the window from its first present on.
void DropStartPicture();

}  // namespace platform::qt
