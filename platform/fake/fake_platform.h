// A recording stand-in for the platform, so the rules and the drawing can be tested headless.
#pragma once

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/window.h"

namespace platform::fake {

// One message for WaitEvent, with the cursor that the pass sampling it reads.
struct ScriptedEvent {
    Event event;
    int cursor_x = -1;
    int cursor_y = -1;
    // Already waiting when the pass before it ended, as a key typed during a turn is; otherwise
    // the player paused first, and InputWaiting finds nothing of it.
    bool queued = false;
    // Otherwise, from 0 up: it arrives while the game is busy without waiting, once InputWaiting
    // has looked that many times since the latest WaitEvent and found nothing, so the next look
    // finds it (as a key typed while a hint is thought over).
    int arrives_after_looks = -1;
};

// Thrown by EndProgram in place of ending the process.
struct ProgramEnded {
    int exit_code = 0;
};

// Thrown by WaitEvent once the scripted events are used up. A game that should have ended by
// then would otherwise wait for ever; no game code catches this, so the test fails at once.
// It derives from nothing, so that no catch of a standard exception can swallow it either.
struct ScriptRanOut {};

struct NamedArea {
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;
};

struct FakeState {
    std::vector<std::string> calls;    // every platform call in order, as "Name(arg,arg)"
    std::deque<ScriptedEvent> events;  // once empty, WaitEvent throws ScriptRanOut
    int looks = 0;                     // InputWaiting calls since the latest WaitEvent

    int init_drawing_result = 1;
    int init_rotor_result = 1;
    WindowHandle open_window_result = 1;
    int open_screen_result = 1;
    int create_menu_bar_result = 1;

    std::map<int, bool> checked_items;
    // Each item that SetMenuItemEnabled was called for, as the latest call left it.
    std::map<int, bool> enabled_items;
    std::map<int, std::string> control_texts;
    // The words for screen readers are kept apart from calls, since they take no part in the
    // drawing: each named area by its (x, y, width, height), in the order first named.
    std::vector<NamedArea> screen_areas;
    std::string overlay_text;
    NamedArea screen_cursor;  // the area last marked as the keyboard's place
    // Every AnnounceOnScreen and AnnounceFromAnyFocus in order, and the latter's words alone.
    std::vector<std::string> announced;
    std::vector<std::string> announced_to_any_focus;
    std::string screen_status;  // what SetScreenStatus gave last
};

FakeState& State();
// A fresh fake: no calls, no events, every operation succeeding.
void Reset();

// A call as the fake records it: "Name(arg,arg)", texts in double quotes, flags as 1 or 0.
template <typename... Args>
std::string FormatCall(std::string_view name, const Args&... args) {
    std::ostringstream out;
    out << name << '(';
    const char* separator = "";
    [[maybe_unused]] const auto argument = [&](const auto& value) {
        out << separator;
        separator = ",";
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>) {
            out << '"' << std::string_view(value) << '"';
        } else {
            out << value;
        }
    };
    (argument(args), ...);
    out << ')';
    return out.str();
}

// The recorded calls whose name is one of names, in order.
std::vector<std::string> CallsNamed(std::initializer_list<std::string> names);
int CountCalls(const std::string& name);

}  // namespace platform::fake
