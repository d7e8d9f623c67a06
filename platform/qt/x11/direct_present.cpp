// A present's changed area put straight into the main window on X, past the toolkit's painting.
#include <xcb/xcb.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/qt/x11/x11_connection.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

// What the puts into one window need, made on the first put into it.
struct Target {
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    bool usable = false;  // the server takes the picture's pixels as they are
    std::uint32_t max_request_bytes = 0;
    std::vector<std::uint32_t> rows;  // a band of the area's rows at device size
};
Target target;

// The window's puts, set up on the first: its depth and the server's pixel format decide
// whether the presented picture's 32-bit pixels can go as they are, as for the start picture.
Target* Prepare(xcb_connection_t* connection, xcb_window_t window) {
    if (target.window == window) return target.usable ? &target : nullptr;
    target = Target{};
    target.window = window;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) return nullptr;
    const std::uint8_t depth = geometry->depth;
    std::free(geometry);
    if (depth != 24 || !ServerTakesRgb32(connection, depth)) return nullptr;
    target.gc = xcb_generate_id(connection);
    const std::uint32_t no_exposures = 0;
    xcb_create_gc(connection, target.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    // A put request's length counts 4-byte units, its header included.
    target.max_request_bytes = xcb_get_maximum_request_length(connection) * 4 - 64;
    target.usable = true;
    return &target;
}

}  // namespace

// The area goes in bands of whole picture rows that each fit one request; each picture pixel
// becomes a square of device pixels, as the toolkit's own unsmoothed scaling draws it.
bool PutOnWindow(std::uint32_t window, const QImage& picture, const QRect& area, QPoint at,
                 int scale) {
    xcb_connection_t* connection = AdoptedConnection();
    if (connection == nullptr || window == 0 || scale < 1) return false;
    Target* put = Prepare(connection, static_cast<xcb_window_t>(window));
    if (put == nullptr) return false;
    const int width = area.width() * scale;
    const auto row_bytes = static_cast<std::uint32_t>(width) * 4;
    const int band =
        std::max<int>(1, static_cast<int>(put->max_request_bytes / row_bytes) / scale * scale);
    const int device_rows = area.height() * scale;
    put->rows.resize(static_cast<std::size_t>(width) * std::min(band, device_rows));
    for (int top = 0; top < device_rows; top += band) {
        const int rows = std::min(band, device_rows - top);
        for (int r = 0; r < rows; ++r) {
            const auto* source = reinterpret_cast<const std::uint32_t*>(
                                     picture.constScanLine(area.top() + (top + r) / scale)) +
                                 area.left();
            std::uint32_t* out = put->rows.data() + static_cast<std::size_t>(r) * width;
            if (r % scale != 0) {
                std::copy(out - width, out, out);
                continue;
            }
            for (int x = 0; x < area.width(); ++x) std::fill_n(out + x * scale, scale, source[x]);
        }
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, put->window, put->gc,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(at.x() + area.left() * scale),
                      static_cast<std::int16_t>(at.y() + area.top() * scale + top), 0, 24,
                      row_bytes * static_cast<std::uint32_t>(rows),
                      reinterpret_cast<const std::uint8_t*>(put->rows.data()));
    }
    xcb_flush(connection);
    return true;
}

// The graphics context goes with the connection; only what names it is forgotten.
void ForgetDirectPresent() { target = {}; }

}  // namespace platform::qt
