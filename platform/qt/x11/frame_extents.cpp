// Asks the window manager, before the window is mapped, how wide the frame it adds will be.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/qt/x11/x11_connection.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

// How long the window manager may take to answer before the frame counts as unknown. A window
// manager that is still starting (a session's first seconds, cold disk caches) can take tens of
// milliseconds; one that answers at all would hold up the map as long, so waiting costs nothing
// that mapping would not cost anyway. Only a window manager that is there is asked.
constexpr auto AnswerDeadline = std::chrono::milliseconds(500);
constexpr auto AnswerPause = std::chrono::microseconds(250);

enum AtomIndex { RequestAtom, ExtentsAtom, SupportedAtom, CheckAtom, AtomCount };
constexpr const char* AtomNames[AtomCount] = {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
                                              "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"};

// The question asked and not yet answered: which window, and until when the answer may come.
struct Question {
    xcb_window_t window = 0;
    xcb_atom_t extents = XCB_ATOM_NONE;
    std::chrono::steady_clock::time_point deadline;
};
std::optional<Question> asked;
// Whether the latest look found a window manager running, which maps the window itself.
bool manager_running = false;

// Every atom in one round trip: all the requests go out before the first reply is read.
bool InternAtoms(xcb_connection_t* connection, xcb_atom_t (&atoms)[AtomCount]) {
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i) {
        cookies[i] = xcb_intern_atom(
            connection, 0, static_cast<uint16_t>(std::strlen(AtomNames[i])), AtomNames[i]);
    }
    bool all = true;
    for (int i = 0; i < AtomCount; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        all = all && atoms[i] != XCB_ATOM_NONE;
        std::free(reply);
    }
    return all;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type, uint32_t count) {
    return xcb_get_property(connection, 0, window, property, type, 0, count);
}

// The property's 32-bit values, or none; also none where the window does not exist (the error
// is taken here, never left for Qt's event handling).
std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
    std::free(error);
    std::vector<uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// A window manager that is running says which features it has on the root window and names a
// window of its own there, whose same property names that window again. A killed one leaves the
// list behind but takes its window with it; it would never answer.
bool RunningManagerAnswers(xcb_connection_t* connection, xcb_window_t root,
                           const xcb_atom_t (&atoms)[AtomCount]) {
    const auto check_cookie = AskProperty(connection, root, atoms[CheckAtom], XCB_ATOM_WINDOW, 1);
    const auto supported_cookie =
        AskProperty(connection, root, atoms[SupportedAtom], XCB_ATOM_ATOM, 1024);
    const std::vector<uint32_t> check = Values(connection, check_cookie);
    const std::vector<uint32_t> supported = Values(connection, supported_cookie);
    if (check.size() != 1 || check[0] == XCB_WINDOW_NONE) return false;
    if (std::find(supported.begin(), supported.end(), atoms[RequestAtom]) == supported.end()) {
        return false;
    }
    const std::vector<uint32_t> named =
        Values(connection, AskProperty(connection, check[0], atoms[CheckAtom], XCB_ATOM_WINDOW, 1));
    return named.size() == 1 && named[0] == check[0];
}

}  // namespace

void AskFrameExtents(std::uint32_t window) {
    ForgetFrameExtents();
    xcb_connection_t* connection = AdoptedConnection();
    if (connection == nullptr) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_atom_t atoms[AtomCount];
    if (!InternAtoms(connection, atoms) || !RunningManagerAnswers(connection, root, atoms)) return;
    manager_running = true;
    const auto native = static_cast<xcb_window_t>(window);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = native;
    message.type = atoms[RequestAtom];
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // On its way now, so that the window manager answers while the rest of the window is made.
    xcb_flush(connection);
    asked = Question{native, atoms[ExtentsAtom], std::chrono::steady_clock::now() + AnswerDeadline};
}

bool WindowManagerRunning() { return manager_running; }

void ForgetFrameExtents() {
    asked.reset();
    manager_running = false;
}

std::optional<QMargins> FrameExtentsAnswer() {
    xcb_connection_t* connection = AdoptedConnection();
    if (!asked || connection == nullptr) return std::nullopt;
    const Question question = *std::exchange(asked, std::nullopt);
    while (true) {
        const auto values = Values(connection, AskProperty(connection, question.window,
                                                           question.extents, XCB_ATOM_CARDINAL, 4));
        if (values.size() == 4) {  // left, right, top, bottom
            return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                            static_cast<int>(values[1]), static_cast<int>(values[3]));
        }
        if (std::chrono::steady_clock::now() >= question.deadline) return std::nullopt;
        std::this_thread::sleep_for(AnswerPause);
    }
}

}  // namespace platform::qt
