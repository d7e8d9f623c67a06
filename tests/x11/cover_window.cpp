// Maps a window of one colour over a rectangle of the screen and takes it away again, so that
// the server exposes what lay under it; returns once the server has done both.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Once the reply comes back, the server has handled every request sent before it.
void Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: cover_window X Y WIDTH HEIGHT RRGGBB\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const auto colour = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 16));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen->root_depth != 24) return 2;  // the colour is a 24-bit TrueColor pixel
    const xcb_window_t cover = xcb_generate_id(connection);
    // Override-redirect: no window manager frames or delays it, with or without one running.
    const std::uint32_t values[] = {colour, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, cover);
    Sync(connection);
    xcb_unmap_window(connection, cover);
    Sync(connection);
    xcb_destroy_window(connection, cover);
    xcb_disconnect(connection);
    return 0;
}
