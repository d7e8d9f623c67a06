// Qt's own connection to the X server: handed over once Qt runs, flushed, watched for loss.
#include "platform/qt/x11/x11_connection.h"

#include <xcb/xcb.h>

#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

xcb_connection_t* adopted = nullptr;

}  // namespace

void AdoptX11Connection(xcb_connection_t* connection) { adopted = connection; }

xcb_connection_t* AdoptedConnection() { return adopted; }

void ReleaseX11() {
    ForgetStartPicture();
    ForgetFrameExtents();
    adopted = nullptr;
}

bool DisplayLost() { return adopted != nullptr && xcb_connection_has_error(adopted) != 0; }

void FlushDisplay() {
    if (adopted != nullptr) xcb_flush(adopted);
}

}  // namespace platform::qt
