// Within the X room: the connection it was handed, for the room's other parts.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace platform::qt {

// Qt's connection to the X server, or none where Qt does not run on X.
xcb_connection_t* AdoptedConnection();

// Whether the server takes pixels of the given depth as 32-bit words in the byte order of Qt's
// RGB32 images, so that a picture's pixels can go to it as they are.
bool ServerTakesRgb32(xcb_connection_t* connection, std::uint8_t depth);

// Each part of the room forgets what it keeps about the server, for ReleaseX11.
void ForgetDirectPresent();
void ForgetFrameExtents();
void ForgetStartPicture();

}  // namespace platform::qt
