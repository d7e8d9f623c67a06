// Waits for the next top-level window to map and saves what it shows at that moment as a PPM.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Listens on the root window of the X server, prints "ready" once it can miss no map, then writes
// the first suitable window's pixels to the given file. Whoever starts the program under test must
// wait for that line. Exit code 2 means bad usage, no connection or no output file; 3 means no
// window or no usable picture within the steps after "ready".
constexpr auto Deadline = std::chrono::seconds(60);

// xcb hands out replies and events from malloc, to be freed by the caller. A null reply is fine:
// unique_ptr then skips the free.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// The next MapNotify of a window that is not override-redirect, or 0 when none comes in time.
xcb_window_t NextMappedWindow(xcb_connection_t* connection) {
    const auto until = std::chrono::steady_clock::now() + Deadline;
    while (std::chrono::steady_clock::now() < until) {
        // Empties xcb's own queue before sleeping, since events already read from the socket would
        // not wake poll.
        while (auto event = Owned(xcb_poll_for_event(connection))) {
            // The top bit marks events sent by another client, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (!map->override_redirect) return map->window;
        }
        if (xcb_connection_has_error(connection)) return 0;
        pollfd waiting{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&waiting, 1, 100);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_map_picture OUTPUT.ppm\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Once the server has answered, no map can slip by unseen.
    Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush the reader would wait for "ready" in
    // vain.
    std::fflush(stdout);

    const xcb_window_t window = NextMappedWindow(connection);
    if (window == 0) return 3;
    const auto geometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) return 3;
    const auto image =
        Owned(xcb_get_image_reply(connection,
                                  xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                geometry->width, geometry->height, ~0u),
                                  nullptr));
    const int pixels = geometry->width * geometry->height;
    // Requires four bytes for each pixel, 80000 for 200 by 100, so the loop below can't read past
    // the data.
    if (!image || xcb_get_image_data_length(image.get()) < 4 * pixels) return 3;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 2;
    std::fprintf(out, "P6 %d %d 255\n", geometry->width, geometry->height);
    for (int i = 0; i < pixels; ++i) {  // 32-bit pixels, blue first
        const std::uint8_t rgb[3] = {data[4 * i + 2], data[4 * i + 1], data[4 * i]};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
    xcb_disconnect(connection);
    return 0;
}
