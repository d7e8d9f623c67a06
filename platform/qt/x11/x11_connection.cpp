// Qt's own connection to the X server: handed over once Qt runs, flushed, watched for loss.
#include "platform/qt/x11/x11_connection.h"

#include <xcb/xcb.h>

#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

// Borrowed, never disconnected here; null before adoption and again after release.
xcb_connection_t* adopted = nullptr;

}  // namespace

void AdoptX11Connection(xcb_connection_t* connection) { adopted = connection; }

xcb_connection_t* AdoptedConnection() { return adopted; }

bool ServerTakesRgb32(xcb_connection_t* connection, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    auto formats = xcb_setup_pixmap_formats_iterator(setup);
    for (; formats.rem > 0; xcb_format_next(&formats)) {
        // Depth counts a pixel's meaningful bits, bits_per_pixel the room it takes: depth 24
        // stored in 32 bits passes, packed into 24 it does not.
        if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32;
    }
    return false;
}

void ReleaseX11() {
    // These only reset local records and send no request, so they work on a broken connection too.
    ForgetStartPicture();
    ForgetFrameExtents();
    ForgetDirectPresent();
    adopted = nullptr;
}

// An xcb connection never recovers from an error, so this stays true until the pointer is replaced
// or cleared.
bool DisplayLost() { return adopted != nullptr && xcb_connection_has_error(adopted) != 0; }

void FlushDisplay() {
    if (adopted != nullptr) xcb_flush(adopted);
}

}  // namespace platform::qt
