// Turns the window system's messages for the main window into game messages, in order, and
// waits for them; samples the pointer for the pass.
#include "platform/qt/window/message_pump.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>

#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/pointer_sight.h"

namespace platform::qt {
namespace {

using enum EventCode;

// Turns the window system's messages for the main window into game messages, in order.
class MessagePump : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Push(EventCode code) { queue_.push_back({.code = code}); }
    void Push(const Event& message) { queue_.push_back(message); }
    bool Empty() const { return queue_.empty(); }
    bool InputQueued() const {
        return std::any_of(queue_.begin(), queue_.end(),
                           [](const Event& e) { return IsPlayerInput(e.code); });
    }
    Event Take();
    // Where the pointer is now in window coordinates, none where that is unknown.
    std::optional<QPoint> Pointer() const;
    // The pointer as a pass has just sampled it.
    void Sampled(std::optional<QPoint> at) { known_pointer_ = at; }
    // Nothing queued and nothing known of the pointer, as before the first message.
    void Clear();

  private:
    void PushMouse(const QMouseEvent& event);
    bool SparesTheWidgets(const QMouseEvent& move);
    void AnnouncePointer(QPoint at);
    void AnnounceCursorIfOver();
    std::deque<Event> queue_;
    // Where the game last learnt the pointer to be: from a message or from a sample.
    std::optional<QPoint> known_pointer_;
    // What the window's pointer events tell of where the pointer is.
    PointerSight sight_;
    // Whether the widgets last saw the pointer over the drawing screen, with no button down,
    // and nothing has come since but moves that kept it there.
    bool widgets_see_it_on_screen_ = false;
};

MessagePump pump;

// The pass's one sample of the pointer in inner-area coordinates, none outside the area:
// CursorX takes it, CursorY reads the same one.
struct CursorSample {
    bool sampled = false;
    std::optional<QPoint> at;
};
CursorSample cursor;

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

void MessagePump::Clear() {
    queue_.clear();
    known_pointer_.reset();
    sight_.Clear();
    widgets_see_it_on_screen_ = false;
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

std::optional<QPoint> MessagePump::Pointer() const { return sight_.Where(); }

// For messages that bring the window back into sight without saying where the pointer is.
void MessagePump::AnnounceCursorIfOver() {
    const QWindow* surface = MainWindowWidget()->windowHandle();
    const std::optional<QPoint> at = Pointer();
    if (at && QRect(QPoint(0, 0), surface->size()).contains(*at)) AnnouncePointer(*at);
}

void MessagePump::PushMouse(const QMouseEvent& event) {
    const Qt::MouseButton button = event.button();
    const QPoint at = event.position().toPoint();
    sight_.Saw(at, event.globalPosition().toPoint());
    switch (event.type()) {
        case QEvent::MouseMove:
            known_pointer_ = at;
            Push(PointerMove);
            return;
        case QEvent::MouseButtonPress:
            AnnouncePointer(at);
            if (button == Qt::LeftButton) {
                const bool on_menu_bar = event.position().y() < AttachedMenuHeight();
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

// Whether a point of the window lies on the shown part of the drawing screen, where no other
// widget lies.
bool OverDrawingScreen(QPoint at) {
    const QWidget* screen = DrawingScreenWidget();
    if (screen == nullptr || !screen->isVisible()) return false;
    return screen->mask().boundingRect().translated(screen->pos()).contains(at);
}

// The drawing screen takes no moves of the pointer, and nothing's look follows the pointer over
// it, so a move with no button down that keeps the pointer there concerns no widget. Qt's own
// delivery of each move to the widgets (finding the one under the pointer, its hover, enter,
// leave and tooltip bookkeeping) costs more than the game's whole pass for it; such moves stop
// at the pump, once the widgets have seen the pointer arrive over the screen. A move that takes
// it elsewhere, onto a control or the menu bar, goes to them again, so that each widget hears
// of the pointer's coming and going as before.
bool MessagePump::SparesTheWidgets(const QMouseEvent& move) {
    const bool on_screen = OverDrawingScreen(move.position().toPoint());
    const bool spared = on_screen && widgets_see_it_on_screen_;
    widgets_see_it_on_screen_ = on_screen;
    return spared;
}

// Only spontaneous events of the main window's own surface count: what the program causes
// itself (its repaints, posted events) is no message, or every present would make a pass.
bool MessagePump::eventFilter(QObject* watched, QEvent* event) {
    QWidget* window = MainWindowWidget();
    // While a screen reader listens, Qt's bridge to it holds each key press back until the
    // reader has seen it, and then hands it on as a posted event of Qt's own: still the window
    // system's one message of that key. (The bridge's filter, installed after this one, runs
    // first and swallows the original.)
    const bool key_press_or_release =
        event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if ((!event->spontaneous() && !key_press_or_release) || window == nullptr ||
        watched != window->windowHandle()) {
        return false;
    }
    const bool hover_move = event->type() == QEvent::MouseMove &&
                            static_cast<const QMouseEvent&>(*event).buttons() == Qt::NoButton;
    // Anything else the widgets are told of may change what they know of the pointer.
    if (!hover_move) widgets_see_it_on_screen_ = false;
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
            PushMouse(static_cast<const QMouseEvent&>(*event));
            return false;
        case QEvent::MouseMove:
            PushMouse(static_cast<const QMouseEvent&>(*event));
            return hover_move && SparesTheWidgets(static_cast<const QMouseEvent&>(*event));
        case QEvent::Enter: {
            const auto& enter = static_cast<const QEnterEvent&>(*event);
            sight_.Saw(enter.position().toPoint(), enter.globalPosition().toPoint());
            AnnouncePointer(enter.position().toPoint());
            Push(PlainCode(*event));
            return false;
        }
        case QEvent::KeyPress:
            // While the drawing screen has the focus its own keys are messages of their own.
            if (const ScreenKey key = FocusedScreenKey(static_cast<const QKeyEvent&>(*event));
                key != ScreenKey::None) {
                Push({.code = ScreenKeyEvent, .key = key});
                return false;
            }
            Push(PlainCode(*event));
            return false;
        case QEvent::Leave:
            sight_.Left();
            Push(PlainCode(*event));
            return false;
        case QEvent::Expose:
        case QEvent::WindowStateChange:
            sight_.LostSight();
            AnnounceCursorIfOver();
            Push(PlainCode(*event));
            return false;
        default:
            Push(PlainCode(*event));
            return false;
    }
}

// What the window system has sent by now is taken in before the pointer is read, so that the
// latest pointer event is where the pointer is as the pass begins. A pass after a long
// dispatch (a turn's animation) would otherwise place a press that waited in the queue by where
// the pointer was before the dispatch, though it has moved on since. Nothing waits here: what
// has not come yet is for the wait.
void TakeInWhatHasCome(const QWidget& window) {
    // Start-up's own events wait for the first wait, which shows the window.
    if (!window.isVisible()) return;
    // Presents' pictures first, as the wait does, before an exposure could show Qt's stale copy.
    CatchUpToolkitPicture();
    QCoreApplication::processEvents();
}

// The pointer in inner-area coordinates, or nothing outside the area (bounds inclusive).
std::optional<QPoint> CursorInInnerArea() {
    const QWidget* window = MainWindowWidget();
    if (window == nullptr) return std::nullopt;
    TakeInWhatHasCome(*window);
    const std::optional<QPoint> in_window = pump.Pointer();
    pump.Sampled(in_window);
    if (!in_window) return std::nullopt;
    const int menu_height = AttachedMenuHeight();
    const QSize inner = InnerAreaSize();
    const QPoint p = *in_window - QPoint(0, menu_height);
    const int height = inner.height() - menu_height;
    if (p.x() < 0 || p.y() < 0 || p.x() > inner.width() || p.y() > height) return std::nullopt;
    return p;
}

}  // namespace

void PushMessage(const Event& message) { pump.Push(message); }

bool MessageWaiting() { return !pump.Empty(); }

void StartMessagePump() { QCoreApplication::instance()->installEventFilter(&pump); }

void ReleaseMessagePump() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&pump);
    pump.Clear();
    cursor = {};
}

}  // namespace platform::qt

namespace platform {

Event WaitEvent() {
    qt::ShowFinishedWindow();
    qt::QuitSignalsToLoop();
    qt::CatchUpToolkitPicture();
    while (qt::pump.Empty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return qt::pump.Take();
}

// What arrived while the game was busy (a turn's keys, a reader's questions) is taken in now,
// as the next wait would take it; a reader's questions are answered on the way.
bool InputWaiting() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return qt::pump.InputQueued();
}

// A pass reads x and then y of one sample, so that the pair is the pointer at one moment, not x
// from before a move and y from after it, and the pass asks the window system at most once.
int CursorX() {
    qt::cursor.at = qt::CursorInInnerArea();
    qt::cursor.sampled = true;
    return qt::cursor.at ? qt::cursor.at->x() : -1;
}

int CursorY() {
    if (!qt::cursor.sampled) {
        qt::cursor.at = qt::CursorInInnerArea();
        qt::cursor.sampled = true;
    }
    return qt::cursor.at ? qt::cursor.at->y() : -1;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
