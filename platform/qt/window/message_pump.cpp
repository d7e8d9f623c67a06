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

using enum EventCode;

EventCode PlainCode(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseMove:
            return PointerMove;
        case QEvent::Wheel:
            return Wheel;
        case QEvent::KeyPress:
            return KeyDown;
        case QEvent::KeyRelease:
            return KeyUp;
        case QEvent::Expose:
            return Paint;
        case QEvent::Resize:
            return Resize;
        case QEvent::Move:
            return Move;
        case QEvent::FocusIn:
            return FocusIn;
        case QEvent::FocusOut:
            return FocusOut;
        case QEvent::Leave:
            return PointerLeave;
        default:
            return OtherMessage;
    }
}

}  // namespace

void MessagePump::Clear() {
    queue_.clear();
    known_pointer_.reset();
    seen_pointer_.reset();
}

Event MessagePump::Take() {
    const Event message = queue_.front();
    queue_.pop_front();
    return message;
}

// The pass samples the cursor before it waits, and the sample places the press the wait then
// returns, so the pointer must never arrive somewhere without a message of its own. Qt sends
// no move for a pointer that comes back to where Qt last saw it, however far it went in
// between out of the window's sight (the window covered or minimised): such an arrival is
// announced here by a move of its own, which makes the pass that takes the press sample anew.
void MessagePump::AnnouncePointer(QPoint at) {
    if (known_pointer_ != at) Push(PointerMove);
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
            Push(PointerMove);
            return;
        case QEvent::MouseButtonPress:
            AnnouncePointer(at);
            if (button == Qt::LeftButton) {
                const bool on_menu_bar = event.position().y() < State().attached_menu_height;
                Push(on_menu_bar ? MenuBarPress : LeftButtonDown);
            } else {
                Push(OtherButtonDown);
            }
            return;
        case QEvent::MouseButtonRelease:
            AnnouncePointer(at);
            Push(button == Qt::LeftButton ? LeftButtonUp : OtherButtonUp);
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
                if (const ScreenKey key = ScreenKeyFor(static_cast<const QKeyEvent&>(*event));
                    key != ScreenKey::None) {
                    Push({.code = ScreenKeyEvent, .key = key});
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
