// Prints the startup-notification messages sent to the root window, and the windows that map
// meanwhile, one line each in the order the server delivers them, until a "remove:" message.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr auto Deadline = std::chrono::seconds(60);

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    // A launchee sends its messages to the root window for PropertyChange listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Once the server has answered, no message can slip by unseen.
    Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);

    // A message comes in pieces of 20 bytes, each sender's pieces in order, ended by a NUL.
    std::map<xcb_window_t, std::string> pending;
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (std::chrono::steady_clock::now() < until) {
        while (auto event = Owned(xcb_poll_for_event(connection))) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                if (!map->override_redirect) std::printf("mapped 0x%x\n", map->window);
                std::fflush(stdout);
                continue;
            }
            if (type != XCB_CLIENT_MESSAGE) continue;
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (message->format != 8 || (message->type != begin && message->type != more)) continue;
            std::string& text = pending[message->window];
            if (message->type == begin) text.clear();
            const char* piece = reinterpret_cast<const char*>(message->data.data8);
            const std::size_t length = strnlen(piece, sizeof message->data.data8);
            text.append(piece, length);
            if (length == sizeof message->data.data8) continue;
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
            if (text.rfind("remove:", 0) == 0) {
                xcb_disconnect(connection);
                return 0;
            }
            text.clear();
        }
        if (xcb_connection_has_error(connection)) return 2;
        pollfd waiting{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&waiting, 1, 100);
    }
    return 1;
}
