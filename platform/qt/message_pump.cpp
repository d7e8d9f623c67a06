// Turns the window system's messages for the main window into game messages, in order.
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/qt/qt_platform.h"

namespace platform::qt {
namespace {

// Messages the game does not act on keep a number of their own above this base.
constexpr int OtherMessageBase = 0x8000;
constexpr int RightButtonDown = 516;
constexpr int RightButtonUp = 517;
constexpr int MiddleButtonDown = 519;
constexpr int MiddleButtonUp = 520;
constexpr int WheelMessage = 522;
constexpr int FocusInMessage = 7;
constexpr int FocusOutMessage = 8;
constexpr int MouseLeaveMessage = 675;

int Other(const QEvent& event) { return OtherMessageBase + static_cast<int>(event.type()); }

int PlainCode(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseMove:
            return MouseMoveMessage;
        case QEvent::Wheel:
            return WheelMessage;
        case QEvent::KeyPress:
            return KeyDownMessage;
        case QEvent::KeyRelease:
            return KeyUpMessage;
        case QEvent::Expose:
            return PaintMessage;
        case QEvent::Resize:
            return ResizeMessage;
        case QEvent::Move:
            return MoveMessage;
        case QEvent::FocusIn:
            return FocusInMessage;
        case QEvent::FocusOut:
            return FocusOutMessage;
        case QEvent::Leave:
            return MouseLeaveMessage;
        default:
            return Other(event);
    }
}

}  // namespace

void MessagePump::Clear() {
    queue_.clear();
    known_pointer_.reset();
    seen_pointer_.reset();
}

Message MessagePump::Take() {
    const Message message = queue_.front();
    queue_.pop_front();
    return message;
}

// The pass samples the cursor before it waits, and the sample places the press the wait then
// returns, so the pointer must never arrive somewhere without a message of its own. Qt sends
// no move for a pointer that comes back to where Qt last saw it, however far it went in
// between out of the window's sight (the window covered or minimised): such an arrival is
// announced here by a move of its own, which makes the pass that takes the press sample anew.
void MessagePump::AnnouncePointer(QPoint at) {
    if (known_pointer_ != at) Push(MouseMoveMessage);
    known_pointer_ = at;
}

// An X server answers where the pointer is now. A Wayland client learns it only from the
// pointer events its surface receives, so there the latest of those is the answer, and after
// the pointer has left, none: Qt's own idea would keep the last place inside for good.
std::optional<QPoint> MessagePump::Pointer() const {
    if (OnWayland()) {
        return seen_pointer_;
    }
    return State().window->mapFromGlobal(QCursor::pos());
}

// For messages that bring the window back into sight without saying where the pointer is.
void MessagePump::AnnounceCursorIfOver() {
    const QWindow* surface = State().window->windowHandle();
    const std::optional<QPoint> at = Pointer();
    if (at && QRect(QPoint(0, 0), surface->size()).contains(*at)) AnnouncePointer(*at);
}

void MessagePump::PushMouse(const QMouseEvent& event) {
    const Qt::MouseButton button = event.button();
    const QPoint at = event.position().toPoint();
    seen_pointer_ = at;
    switch (event.type()) {
        case QEvent::MouseMove:
            known_pointer_ = at;
            Push(MouseMoveMessage);
            return;
        case QEvent::MouseButtonPress:
            AnnouncePointer(at);
            if (button == Qt::LeftButton) {
                const bool on_menu_bar = event.position().y() < State().attached_menu_height;
                Push(on_menu_bar ? MenuBarPressMessage : LeftButtonDown);
            } else {
                Push(button == Qt::RightButton    ? RightButtonDown
                     : button == Qt::MiddleButton ? MiddleButtonDown
                                                  : Other(event));
            }
            return;
        case QEvent::MouseButtonRelease:
            AnnouncePointer(at);
            Push(button == Qt::LeftButton     ? LeftButtonUp
                 : button == Qt::RightButton  ? RightButtonUp
                 : button == Qt::MiddleButton ? MiddleButtonUp
                                              : Other(event));
            return;
        case QEvent::MouseButtonDblClick:
            // Qt reports the second press of a double click as a press followed at once by
            // this; the two are one message of the window system, and it is not a fresh press.
            // On the menu bar the press keeps its own code.
            if (!queue_.empty() && queue_.back().code == LeftButtonDown &&
                button == Qt::LeftButton) {
                queue_.back().code = LeftButtonDoubleClick;
            }
            return;
        default:
            Push(PlainCode(event));
            return;
    }
}

// Only spontaneous events of the main window's own surface count: what the program causes
// itself (its repaints, posted events) is no message, or every present would make a pass.
bool MessagePump::eventFilter(QObject* watched, QEvent* event) {
    PlatformState& state = State();
    // While a screen reader listens, Qt's bridge to it holds each key press back until the
    // reader has seen it, and then hands it on as a posted event of Qt's own: still the window
    // system's one message of that key. (The bridge's filter, installed after this one, runs
    // first and swallows the original.)
    const bool key_press_or_release =
        event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if ((!event->spontaneous() && !key_press_or_release) || state.window == nullptr ||
        watched != state.window->windowHandle()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Qt's own question, before every key press, whether a shortcut may take the key:
            // part of the key press's one message, not a message of its own.
            return false;
        case QEvent::Close:
            Push(CloseEvent);
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            PushMouse(static_cast<const QMouseEvent&>(*event));
            return false;
        case QEvent::Enter:
            seen_pointer_ = static_cast<const QEnterEvent&>(*event).position().toPoint();
            AnnouncePointer(*seen_pointer_);
            Push(PlainCode(*event));
            return false;
        case QEvent::KeyPress:
            // While the drawing screen has the focus its own keys are messages of their own.
            if (QApplication::focusWidget() == state.screen && state.screen != nullptr) {
                if (const int key = ScreenKeyFor(static_cast<const QKeyEvent&>(*event))) {
                    Push(ScreenKeyEvent, key);
                    return false;
                }
            }
            Push(PlainCode(*event));
            return false;
        case QEvent::Leave:
            seen_pointer_.reset();
            Push(PlainCode(*event));
            return false;
        case QEvent::Expose:
        case QEvent::WindowStateChange:
            AnnounceCursorIfOver();
            Push(PlainCode(*event));
            return false;
        default:
            Push(PlainCode(*event));
            return false;
    }
}

}  // namespace platform::qt
