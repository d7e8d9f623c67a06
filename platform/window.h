// Window, menu, control and event operations the game uses; the only door to the windowing toolkit.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The kinds of message WaitEvent gives. The loop acts on those up to ScreenPressEvent, the
// double click's second press aside; the others are named so that the platform and its tests
// agree on them, and each only ends a pass.
enum class EventCode : int {
    NoEvent = 0,
    CloseEvent = 16,
    LeftButtonDown = 513,
    // The second press of a double click: one message of its own, and no fresh press.
    LeftButtonDoubleClick = 515,
    GadgetEvent = 13100,
    MenuEvent = 13101,
    // The drawing screen is one more tab stop, after the side panel's controls. While it has the
    // keyboard focus its own keys come as this, with the key, in place of the key press's plain
    // message.
    ScreenKeyEvent = 13102,
    // A press on a named area of the drawing screen that came through a screen reader's action,
    // not from the pointer, with the area's centre on the screen.
    ScreenPressEvent = 13103,
    PointerMove = 100,
    PointerLeave,
    LeftButtonUp,
    OtherButtonDown,
    OtherButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    MenuBarPress,  // a left press on the menu bar, which the bar itself handles
    Paint,
    Resize,
    Move,
    FocusIn,
    FocusOut,
    OtherMessage,  // any other message of the window system
};

// The drawing screen's own keys.
enum class ScreenKey : int {
    None = 0,
    CursorUp,
    CursorDown,
    CursorLeft,
    CursorRight,
    CursorHome,  // to the start of the row
    CursorEnd,   // to the end of the row
    Press,       // Space or Return: press where the cursor is
    Status,      // S: say how the game stands
};

// One message of the program's windows, with what the game needs of it.
struct Event {
    EventCode code = EventCode::NoEvent;
    int item_id = 0;                  // of a MenuEvent or GadgetEvent: the item or control
    ScreenKey key = ScreenKey::None;  // of a ScreenKeyEvent
    int x = 0;                        // of a ScreenPressEvent: the point on the drawing screen
    int y = 0;
    friend bool operator==(const Event&, const Event&) = default;
};

// Window style bits for OpenMainWindow.
enum WindowStyle : std::uint32_t {
    TitleBarStyle = 1u << 0,
    SystemMenuStyle = 1u << 1,
    MinimiseBoxStyle = 1u << 2,
    VisibleStyle = 1u << 3,
    CentredStyle = 1u << 4,
};

using WindowHandle = std::uintptr_t;

// Starts the toolkit's layers for windows, controls, menus, text and drawing.
void InitPlatform();

// Non-zero when the drawing screen (back buffer, sprites, presenting) can be used here.
int InitDrawingScreen();
// Non-zero when images can be drawn turned with their black keyed out.
int InitRotorDrawing();

// Opens the main window with an inner area of the given size; 0 on failure.
WindowHandle OpenMainWindow(int inner_width, int inner_height, std::uint32_t style,
                            const std::string& title);
// Height of the one-line menu bar that CreateMenuBar attaches.
int MenuBarHeight();

// Blocks until one message of the program's windows arrives and returns it.
Event WaitEvent();
// The messages that are the player's own doing: presses, key presses, menu choices, control
// activations, a close request. The pointer's moves, releases, the wheel and the window
// system's own messages (paints, focus, size) are not.
constexpr bool IsPlayerInput(EventCode code) {
    switch (code) {
        case EventCode::CloseEvent:
        case EventCode::LeftButtonDown:
        case EventCode::LeftButtonDoubleClick:
        case EventCode::GadgetEvent:
        case EventCode::MenuEvent:
        case EventCode::ScreenKeyEvent:
        case EventCode::ScreenPressEvent:
        case EventCode::OtherButtonDown:
        case EventCode::KeyDown:
        case EventCode::MenuBarPress:
            return true;
        default:
            return false;
    }
}
// True when a message of the player's input waits among those the next waits would return.
// Asking hands over to the program what the window system has received meanwhile; no message
// is taken.
bool InputWaiting();
// Pointer position relative to the inner area below the menu bar, -1 outside it. CursorX
// samples the pointer; CursorY gives the y of that same sample.
int CursorX();
int CursorY();

void ShowMessageBox(const std::string& title, const std::string& text);
void SleepMs(int ms);
// Sounds the desktop's alert: its bell, or the flash that a user may have set in its place.
void RingBell();
// Gives the drawing screen the keyboard focus, as Tab from the last control does: its cursor is
// framed, and a reader hears the cursor's cell before any words told after this call.
void FocusDrawingScreen();
// Releases everything and ends the process with exit code 0.
[[noreturn]] void EndProgram();

// Menus. CreateMenuBar returns 0 when no menu bar could be made.
int CreateMenuBar();
void AddMenuTitle(const std::string& text);
void AddMenuItem(int id, const std::string& text);
void AddMenuSeparator();
void OpenSubmenu(const std::string& text);
void CloseSubmenu();
void SetMenuItemChecked(int id, bool on);
// Greys the item out (off) or makes it choosable again (on); while it is greyed, the shortcuts
// bound to its id raise nothing either. Items start choosable.
void SetMenuItemEnabled(int id, bool on);
// Key code in the low 16 bits; ShortcutShift / ShortcutControl / ShortcutAlt above them. A
// letter key's code is its upper-case letter; the other keys the game binds have the
// virtual-key codes that desktop toolkits give them.
inline constexpr std::uint32_t ShortcutShift = 0x10000;
inline constexpr std::uint32_t ShortcutControl = 0x20000;
inline constexpr std::uint32_t ShortcutAlt = 0x40000;
inline constexpr std::uint32_t KeyEscape = 0x1B;
inline constexpr std::uint32_t KeyF1 = 0x70;
void AddShortcut(std::uint32_t combination, int id);

// Side-panel controls, placed in inner-area coordinates below the menu bar.
void AddGroupFrame(int id, int x, int y, int width, int height, const std::string& text);
void AddTextLabel(int id, int x, int y, int width, int height, const std::string& text);
void AddRadioButton(int id, int x, int y, int width, int height, const std::string& text);
void SetRadioChecked(int id, bool on);
void SetControlText(int id, const std::string& text);

// The id under which the drawing screen takes its accessibility texts.
inline constexpr int DrawingScreenId = 0;
// Names and describes a control, a menu item or the drawing screen for screen readers;
// an unknown id is ignored.
void SetAccessibleText(int id, const std::string& name, const std::string& description);

}  // namespace platform
