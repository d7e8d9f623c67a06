// A recording stand-in for the platform, so the rules and the drawing can be tested headless.
#include "platform/fake/fake_platform.h"

#include <algorithm>

#include "platform/screen.h"

namespace platform {
namespace fake {

// Keeps what the game asks of the platform in one shared FakeState and answers it from fields a
// test sets beforehand. A test calls Reset, fills in events and results, runs the game's code,
// then reads the recorded calls or the maps and texts that some setters also keep. Input comes
// from the events queue: WaitEvent takes its front, while InputWaiting and the cursor functions
// only look at it.
FakeState& State() {
    static FakeState state;
    return state;
}

// Assigns over the one static object, so a reference from State() stays good; one to an element of
// its containers does not.
void Reset() { State() = FakeState{}; }

// Names must match whole: asking for "AddMenu" finds no AddMenuItem entry. The strings are copies
// and outlast a Reset.
std::vector<std::string> CallsNamed(std::initializer_list<std::string> names) {
    std::vector<std::string> found;
    for (const std::string& call : State().calls) {
        // Cutting at the first parenthesis keeps one inside a text argument from mattering.
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(call);
    }
    return found;
}

int CountCalls(const std::string& name) { return static_cast<int>(CallsNamed({name}).size()); }

}  // namespace fake

namespace {

// Arguments become text at the call, so later changes to them don't show: ("SetMenuItemChecked",
// 7, true) is kept as SetMenuItemChecked(7,1).
template <typename... Args>
void Record(const char* name, const Args&... args) {
    fake::State().calls.push_back(fake::FormatCall(name, args...));
}

fake::FakeState& S() { return fake::State(); }

}  // namespace

void InitPlatform() { Record("InitPlatform"); }
// Recorded before the result is given, so a start-up scripted to fail still shows how far it came.
int InitDrawingScreen() {
    Record("InitDrawingScreen");
    return S().init_drawing_result;
}
int InitRotorDrawing() {
    Record("InitRotorDrawing");
    return S().init_rotor_result;
}
WindowHandle OpenMainWindow(int inner_width, int inner_height, std::uint32_t style,
                            const std::string& title) {
    Record("OpenMainWindow", inner_width, inner_height, style, title);
    return S().open_window_result;
}
int MenuBarHeight() { return 20; }

Event WaitEvent() {
    // Recorded before the queue is checked: a loop that uses up two events and waits again leaves
    // three entries.
    Record("WaitEvent");
    if (S().events.empty()) throw fake::ScriptRanOut{};
    // A copy, since pop_front destroys the element.
    const fake::ScriptedEvent scripted = S().events.front();
    S().events.pop_front();
    S().looks = 0;
    return scripted.event;
}
// Takes nothing from the queue and leaves no entry in calls, so a test's expected calls don't
// depend on how often the game looks.
bool InputWaiting() {
    const int look = ++S().looks;
    for (const fake::ScriptedEvent& next : S().events) {
        const bool arrived =
            next.queued || (next.arrives_after_looks >= 0 && look > next.arrives_after_looks);
        // Messages arrive in order, so one not yet here hides those behind it, even queued ones.
        // With arrives_after_looks at 2, looks 1 and 2 stop here and look 3 gets past.
        if (!arrived) return false;
        if (IsPlayerInput(next.event.code)) return true;
    }
    return false;
}
// Reads the event still at the front, so once WaitEvent has taken an event this gives the next
// one's position.
int CursorX() { return S().events.empty() ? -1 : S().events.front().cursor_x; }
int CursorY() { return S().events.empty() ? -1 : S().events.front().cursor_y; }

void ShowMessageBox(const std::string& title, const std::string& text) {
    Record("ShowMessageBox", title, text);
}
// Returns at once; the pause exists only as an entry.
void SleepMs(int ms) { Record("SleepMs", ms); }
void RingBell() { Record("RingBell"); }
void FocusDrawingScreen() { Record("FocusDrawingScreen"); }
void EndProgram() {
    Record("EndProgram");
    // Throwing keeps the code after the call from running, as a real exit would.
    throw fake::ProgramEnded{0};
}

int CreateMenuBar() {
    Record("CreateMenuBar");
    return S().create_menu_bar_result;
}
void AddMenuTitle(const std::string& text) { Record("AddMenuTitle", text); }
void AddMenuItem(int id, const std::string& text) { Record("AddMenuItem", id, text); }
void AddMenuSeparator() { Record("AddMenuSeparator"); }
void OpenSubmenu(const std::string& text) { Record("OpenSubmenu", text); }
void CloseSubmenu() { Record("CloseSubmenu"); }
void SetMenuItemChecked(int id, bool on) {
    Record("SetMenuItemChecked", id, on);
    S().checked_items[id] = on;
}
void SetMenuItemEnabled(int id, bool on) {
    Record("SetMenuItemEnabled", id, on);
    S().enabled_items[id] = on;
}
void AddShortcut(std::uint32_t combination, int id) { Record("AddShortcut", combination, id); }
void AddGroupFrame(int id, int x, int y, int width, int height, const std::string& text) {
    Record("AddGroupFrame", id, x, y, width, height, text);
    S().control_texts[id] = text;
}
void AddTextLabel(int id, int x, int y, int width, int height, const std::string& text) {
    Record("AddTextLabel", id, x, y, width, height, text);
    S().control_texts[id] = text;
}
void AddRadioButton(int id, int x, int y, int width, int height, const std::string& text) {
    Record("AddRadioButton", id, x, y, width, height, text);
    S().control_texts[id] = text;
}
void SetRadioChecked(int id, bool on) { Record("SetRadioChecked", id, on); }
void SetControlText(int id, const std::string& text) {
    Record("SetControlText", id, text);
    // Only a control that already has a text is updated; without the check, operator[] would add
    // an entry for an unknown id.
    if (S().control_texts.count(id) != 0) S().control_texts[id] = text;
}

void SetAccessibleText(int id, const std::string& name, const std::string& description) {
    Record("SetAccessibleText", id, name, description);
}

int OpenDrawingScreen(WindowHandle window, int x, int y, int width, int height) {
    Record("OpenDrawingScreen", window, x, y, width, height);
    return S().open_screen_result;
}
void LoadSpriteImage(int sprite, const std::string& path, int usage) {
    Record("LoadSpriteImage", sprite, path, usage);
}
void MakeRotor(int rotor, int sprite) { Record("MakeRotor", rotor, sprite); }
void SetRotorAngle(int rotor, int angle) { Record("SetRotorAngle", rotor, angle); }
void BeginRotors() { Record("BeginRotors"); }
void DrawRotor(int rotor, int x, int y) { Record("DrawRotor", rotor, x, y); }
void EndRotors() { Record("EndRotors"); }
void DrawSprite(int sprite, int x, int y) { Record("DrawSprite", sprite, x, y); }
void PresentScreen() { Record("PresentScreen"); }
void BeginScreenDrawing() { Record("BeginScreenDrawing"); }
void FillBox(int x, int y, int width, int height, int colour) {
    Record("FillBox", x, y, width, height, colour);
}
void SetTextColour(int red, int green, int blue) { Record("SetTextColour", red, green, blue); }
void SetTextPosition(int x, int y) { Record("SetTextPosition", x, y); }
void DrawTextString(const std::string& text) { Record("DrawTextString", text); }
void EndScreenDrawing() { Record("EndScreenDrawing"); }

void NameScreenArea(int x, int y, int width, int height, const std::string& name) {
    auto& areas = S().screen_areas;
    // An area is known by its exact rectangle: naming it again changes the name in place and keeps
    // its position in the list, while one a pixel wider is added as another.
    const auto same = std::find_if(areas.begin(), areas.end(), [&](const fake::NamedArea& a) {
        return a.x == x && a.y == y && a.width == width && a.height == height;
    });
    if (same != areas.end()) {
        same->name = name;
    } else {
        areas.push_back({x, y, width, height, name});
    }
}
void SetScreenOverlayText(const std::string& text) { S().overlay_text = text; }
void ShowScreenCursor(int x, int y, int width, int height) {
    // The name stays empty; the rectangle is what links the cursor to an entry in screen_areas.
    S().screen_cursor = {x, y, width, height, {}};
}
void AnnounceOnScreen(const std::string& text) { S().announced.push_back(text); }
void AnnounceFromAnyFocus(const std::string& text) {
    S().announced.push_back(text);
    S().announced_to_any_focus.push_back(text);
}
void SetScreenStatus(const std::string& text) { S().screen_status = text; }

}  // namespace platform
