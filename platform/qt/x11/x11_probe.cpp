// Asks an X server, over a connection of the game's own, whether it answers and what it offers.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <cstdlib>

#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

// Xft.dpi from the resource string the desktop keeps on the root window, 0 when it has none.
double DesktopDpi(xcb_connection_t* connection, xcb_window_t root) {
    const auto cookie = xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                         XCB_ATOM_STRING, 0, 1 << 16);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply == nullptr) return 0;
    const QByteArray resources(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
    std::free(reply);
    for (const QByteArray& line : resources.split('\n')) {
        if (!line.startsWith("Xft.dpi:")) continue;
        bool ok = false;
        const double dpi = line.mid(8).trimmed().toDouble(&ok);
        return ok ? dpi : 0;
    }
    return 0;
}

}  // namespace

// Qt's X plugin ends the process with an abort when the server does not answer; a connection
// of our own tells first, and brings the screen's size and the desktop's resolution along.
std::optional<X11Screen> ProbeX11() {
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    std::optional<X11Screen> facts;
    if (xcb_connection_has_error(connection) == 0) {
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
        facts.emplace();
        if (screens.rem > 0) {
            facts->width = screens.data->width_in_pixels;
            facts->height = screens.data->height_in_pixels;
            facts->desktop_dpi = DesktopDpi(connection, screens.data->root);
        }
    }
    xcb_disconnect(connection);
    return facts;
}

}  // namespace platform::qt
