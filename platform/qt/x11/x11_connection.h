// Within the X room: the connection it was handed, for the room's other parts.
#pragma once

struct xcb_connection_t;

namespace platform::qt {

// Qt's connection to the X server, or none where Qt does not run on X.
xcb_connection_t* AdoptedConnection();

// Each part of the room forgets what it keeps about the server, for ReleaseX11.
void ForgetFrameExtents();
void ForgetStartPicture();

}  // namespace platform::qt
