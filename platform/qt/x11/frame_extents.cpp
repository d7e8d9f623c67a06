// Asks the window manager, before the window is mapped, how wide the frame it adds will be.
#include <xcb/xcb.h>

#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/qt/qt_platform.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

// How long the window manager may take to answer before the frame counts as unknown. A window
// manager that is still starting (a session's first seconds, cold disk caches) can take tens of
// milliseconds; one that answers at all would hold up the map as long, so waiting costs nothing
// that mapping would not cost anyway.
constexpr auto AnswerDeadline = std::chrono::milliseconds(500);
constexpr auto AnswerPause = std::chrono::milliseconds(1);

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The property's 32-bit values, as many as were asked for, or none.
std::vector<uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t property, xcb_atom_t type, uint32_t count) {
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, count);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    for (uint32_t atom : Cardinals(connection, root, supported, XCB_ATOM_ATOM, 1024)) {
        if (atom == feature) return true;
    }
    return false;
}

}  // namespace

std::optional<QMargins> RequestFrameExtents(QWidget* window) {
    xcb_connection_t* connection = State().x11;
    if (connection == nullptr) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !Supports(connection, root, request)) return std::nullopt;
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const auto native = static_cast<xcb_window_t>(window->winId());

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = native;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + AnswerDeadline;
    while (true) {
        const auto values = Cardinals(connection, native, extents, XCB_ATOM_CARDINAL, 4);
        if (values.size() == 4) {  // left, right, top, bottom
            return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                            static_cast<int>(values[1]), static_cast<int>(values[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(AnswerPause);
    }
}

}  // namespace platform::qt
