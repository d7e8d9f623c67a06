// The main window's first picture as its X background, in place the moment the window maps.
#include <malloc.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include "platform/qt/x11/x11_connection.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

// The start picture while it is the window's background: which window, and its pixmap.
struct StartPicture {
    xcb_window_t window = 0;
    xcb_pixmap_t pixmap = 0;
};
StartPicture shown;

// Rows per upload request, kept well below the smallest request size a server must take.
constexpr int RowsPerRequest = 16;

}  // namespace

// The server fills the window with its background the moment the window maps, before Qt's own
// first paint reaches the screen. Left out where the server would need a pixel format other
// than Qt's 32-bit one.
void SetStartPicture(std::uint32_t window, const std::function<QImage()>& picture_of_window) {
    xcb_connection_t* connection = AdoptedConnection();
    if (connection == nullptr || shown.pixmap != 0) return;
    const auto native = static_cast<xcb_window_t>(window);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, native), nullptr);
    if (geometry == nullptr) return;
    const int width = geometry->width, height = geometry->height;
    const std::uint8_t depth = geometry->depth;
    std::free(geometry);
    if (depth != 24 || !ServerTakesRgb32(connection, depth)) return;
    const QImage picture = picture_of_window().convertToFormat(QImage::Format_RGB32);
    if (picture.width() != width || picture.height() != height) return;

    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth, pixmap, native, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    const int stride = static_cast<int>(picture.bytesPerLine());
    for (int top = 0; top < height; top += RowsPerRequest) {
        const int rows = std::min(RowsPerRequest, height - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                      static_cast<std::int16_t>(top), 0, depth,
                      static_cast<std::uint32_t>(stride * rows), picture.constScanLine(top));
    }
    xcb_free_gc(connection, gc);
    const std::uint32_t background = pixmap;
    xcb_change_window_attributes(connection, native, XCB_CW_BACK_PIXMAP, &background);
    // A window manager may have mapped the window already, before its background was the
    // picture; the server shows a new background only where it clears. On a window that is
    // not yet mapped this shows nothing.
    xcb_clear_area(connection, 0, native, 0, 0, 0, 0);
    shown = {native, pixmap};
}

void DropStartPicture() {
    xcb_connection_t* connection = AdoptedConnection();
    if (shown.pixmap == 0 || connection == nullptr) return;
    // Later exposures are Qt's to paint: a stale background would flash the first picture.
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(connection, shown.window, XCB_CW_BACK_PIXMAP, &none);
    xcb_free_pixmap(connection, shown.pixmap);
    ForgetStartPicture();
    // Start-up's passing pictures and plugin probes leave freed heap behind; hand it back.
    malloc_trim(0);
}

void ForgetStartPicture() { shown = {}; }

}  // namespace platform::qt
