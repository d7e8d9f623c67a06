// What only X gives the Qt layer. Where Qt runs on another platform each of these does nothing
// and answers none, so the portable code calls them without asking where it runs. The room
// sees nothing of the rest of the Qt layer: it is handed the connection, the window and the
// picture it works on.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

struct xcb_connection_t;

namespace platform::qt {

// What an X server that answers tells of its default screen; zero where it is not known.
struct X11Screen {
    int width = 0;  // in device pixels
    int height = 0;
    double desktop_dpi = 0;  // Xft.dpi, the desktop's own font resolution
};

// Whether an X server answers, over a connection of the probe's own; none where it does not.
std::optional<X11Screen> ProbeX11();

// Before Qt starts: has Qt send the window's pictures to the X server in its connection rather
// than through shared memory, whose reuse costs a round trip per frame.
void SendPicturesInTheConnection();

// Puts the area of the picture, each pixel a square of scale device pixels, into the window
// with the area's top left corner at device position at, at once and waiting for no answer;
// false where it cannot (not on X, or the server wants another pixel format).
bool PutOnWindow(std::uint32_t window, const QImage& picture, const QRect& area, QPoint at,
                 int scale);

// Keeps Qt's own connection to the X server, once Qt has started on X; none elsewhere.
void AdoptX11Connection(xcb_connection_t* connection);
// Forgets the connection and everything kept about the server, as before the first adoption.
// The start picture must have been dropped before its window went.
void ReleaseX11();
// True once the connection to the X server has broken.
bool DisplayLost();
// Sends what waits in the connection's buffer, without waiting for the server.
void FlushDisplay();

// Asks a running window manager how wide the frame round the not yet mapped window will be; the
// question goes out at once and the answer is read later, so the two overlap other work.
void AskFrameExtents(std::uint32_t window);
// The frame the window manager will put round the window, where it has said so, waiting for the
// answer up to a deadline from the question; none when it was not asked or did not answer.
std::optional<QMargins> FrameExtentsAnswer();
// True when asking for the frame found a window manager running: one that handles the map
// request itself, and so maps the window a while after it is asked to.
bool WindowManagerRunning();

// Gives the not yet mapped window its first picture as its X background, so that the server
// shows it the moment the window maps. The picture is asked for only where the server can take
// it, and must then be the window's size.
void SetStartPicture(std::uint32_t window, const std::function<QImage()>& picture);
// Lets Qt alone paint the window that has the start picture, from its first present on.
void DropStartPicture();

}  // namespace platform::qt
