// The drawing screen on Qt: a QImage back buffer, sprites and rotors, paced presenting, and the
// widget that shows the presented picture.
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/deadline_sleep.h"
#include "platform/image_file.h"
#include "platform/qt/access/accessibles.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/x11/x11_platform.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "platform/sprite_table.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The drawing screen, from its opening to the platform's release.
struct ScreenState {
    qt::ScreenWidget* screen = nullptr;
    QImage back_buffer;
    QImage presented;
    // Where the back buffer may differ from the presented picture: what was drawn since the
    // last present, which is all that the next one has to copy and show.
    QRect changed;
    // Where presents went to the window past the toolkit, whose own picture is behind there.
    QRect toolkit_behind;
    SpriteTable sprites;
    Clock::time_point last_present{};
};
ScreenState state;

// Who is told of each present, for tools that time them (ObservePresents); no one in the game.
std::function<void(Clock::time_point)>& PresentObserver() {
    static std::function<void(Clock::time_point)> observer;
    return observer;
}

// At most 61 presents a second, in whole ticks of the clock.
constexpr Clock::duration PresentInterval = Clock::duration(Clock::period::den / 61);

// "More than one interval" has passed once the clock reads past the due tick. The thread
// sleeps to that moment: watching the clock for the last stretch would cost a frame's worth of
// processor time for a precision that no display can show.
void WaitForPresentSlot() {
    static DeadlineSleeper sleeper;
    sleeper.SleepPast(state.last_present + PresentInterval);
    state.last_present = Clock::now();
}

// Brings the presented picture up to date in the area and gives the box round the pixels that
// were different. Drawing often puts back what was there (a whole board redrawn round the one
// cell a click presses), and a pixel that is the same needs no showing.
QRect CopyToPresented(const QRect& area) {
    int left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(state.back_buffer.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(state.presented.scanLine(y));
        const auto [mismatch, ignored] =
            std::mismatch(from + area.left(), from + area.right() + 1, to + area.left());
        const int first = static_cast<int>(mismatch - from);
        if (first > area.right()) continue;
        int last = area.right();
        while (from[last] == to[last]) --last;
        std::copy(from + first, from + last + 1, to + first);
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Shows an area of the presented picture in the window at once. On X it goes straight into the
// window: the toolkit's repaint of a widget, for every frame, costs more than the frame itself.
// The toolkit's own copy of the window's picture catches up once the loop next waits, before
// anything can ask it to repaint. While the keyboard's frame stands over the picture, and where
// the window system is not X, the toolkit paints the area.
void ShowInWindow(const QRect& area, const QWindow& surface) {
    qt::ScreenWidget& screen = *state.screen;
    const QRect visible = area & screen.mask().boundingRect();
    const int scale = static_cast<int>(surface.devicePixelRatio());
    const bool framed = screen.hasFocus() && !screen.CursorArea().isEmpty();
    const auto window = static_cast<std::uint32_t>(screen.window()->winId());
    if (!framed && !visible.isEmpty() &&
        qt::PutOnWindow(window, state.presented, visible, screen.geometry().topLeft() * scale,
                        scale)) {
        state.toolkit_behind |= visible;
        return;
    }
    screen.repaint(area);
}

QRect AsQRect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The focus frame: black, white, black rings from the area's edge inwards, which show on the
// red cells and the green ones alike.
constexpr int FrameRing = 1;
constexpr int BrightRing = 2;

void FillRing(QPainter& painter, const QRect& outer, int width, const QColor& colour) {
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colour);
}

// The screen's own key for a key press while it has the focus, None for any other key.
ScreenKey ScreenKeyFor(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return ScreenKey::None;
    switch (event.key()) {
        case Qt::Key_Up:
            return ScreenKey::CursorUp;
        case Qt::Key_Down:
            return ScreenKey::CursorDown;
        case Qt::Key_Left:
            return ScreenKey::CursorLeft;
        case Qt::Key_Right:
            return ScreenKey::CursorRight;
        case Qt::Key_Home:
            return ScreenKey::CursorHome;
        case Qt::Key_End:
            return ScreenKey::CursorEnd;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ScreenKey::Press;
        case Qt::Key_S:
            return ScreenKey::Status;
        default:
            return ScreenKey::None;
    }
}

// The back buffer as raw pixels for the sprite and rotor copies.
PixelView BackBufferView() {
    QImage& image = state.back_buffer;
    if (image.isNull()) return {};
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            static_cast<int>(image.bytesPerLine() / 4)};
}

}  // namespace

int OpenDrawingScreen(WindowHandle window, int x, int y, int width, int height) {
    QWidget* main_window = qt::MainWindowWidget();
    if (main_window == nullptr || window != reinterpret_cast<WindowHandle>(main_window) ||
        width <= 0 || height <= 0 || state.screen != nullptr) {
        return 0;
    }
    state.back_buffer = QImage(width, height, QImage::Format_RGB32);
    state.presented = QImage(width, height, QImage::Format_RGB32);
    if (state.back_buffer.isNull() || state.presented.isNull()) return 0;
    state.back_buffer.fill(Qt::black);
    state.presented.fill(Qt::black);
    state.screen = new qt::ScreenWidget(main_window, &state.presented);
    state.screen->setGeometry(x, y, width, height);
    // Only the part inside the inner area shows, also where the window may grow past it.
    const int inner_height = qt::InnerAreaSize().height();
    state.screen->setMask(QRect(0, 0, width, std::max(1, inner_height - y)));
    qt::UseScreenAccessible(state.screen);
    state.screen->show();
    return 1;
}

void LoadSpriteImage(int sprite, const std::string& path, int usage) {
    const auto bytes = ReadImageFile(path);
    state.sprites.Load(
        sprite, bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(),
        usage);
}

void MakeRotor(int rotor, int sprite) { state.sprites.MakeRotor(rotor, sprite); }
void SetRotorAngle(int rotor, int angle) { state.sprites.SetRotorAngle(rotor, angle); }
void BeginRotors() { state.sprites.BeginRotors(); }
void EndRotors() { state.sprites.EndRotors(); }

void DrawRotor(int rotor, int x, int y) {
    qt::MarkChanged(AsQRect(state.sprites.DrawRotor(BackBufferView(), rotor, x, y)));
}

void DrawSprite(int sprite, int x, int y) {
    qt::MarkChanged(AsQRect(state.sprites.DrawSprite(BackBufferView(), sprite, x, y)));
}

void PresentScreen() {
    // A request to quit ends the game at once, in the middle of a turn's animation too: the
    // game keeps nothing that the rest of the turn would change.
    if (qt::QuitRequested()) EndProgram();
    if (state.screen == nullptr) return;
    // Until the window system has put the window on screen nothing can be shown, and a pacing
    // wait spent then would only hold back the first frame once it can. The picture is kept
    // all the same, for the repaint that comes when the window shows.
    const QWindow* surface = state.screen->window()->windowHandle();
    const bool shown = surface != nullptr && surface->isExposed();
    if (shown) WaitForPresentSlot();
    // Only what was drawn since the last present can differ from what the window shows, and
    // only the pixels of it that do differ are shown anew; a present of an unchanged back
    // buffer keeps its slot and shows nothing.
    const QRect drawn = std::exchange(state.changed, QRect());
    const QRect changed = drawn.isEmpty() ? QRect() : CopyToPresented(drawn);
    if (!shown) return;
    qt::DropStartPicture();
    // The area goes into the connection to the display and out at once; nothing waits for an
    // answer from the display.
    if (!changed.isEmpty()) ShowInWindow(changed, *surface);
    qt::AnswerReaders();
    qt::FlushDisplay();
    // The animation waits for no events, so it is here that a vanished display shows first.
    qt::EndIfDisplayLost();
    if (const auto& observer = PresentObserver()) observer(state.last_present);
}

void ShowScreenCursor(int x, int y, int width, int height) {
    if (qt::ScreenWidget* screen = state.screen) screen->SetCursorArea({x, y, width, height});
}

namespace qt {

ScreenWidget::ScreenWidget(QWidget* parent, const QImage* picture)
    : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keyboard reaches the board by Tab alone: a press of the pointer leaves the focus
    // where it was, so Space on a focused level button still means a new game.
    setFocusPolicy(Qt::TabFocus);
}

void ScreenWidget::SetCursorArea(const QRect& area) {
    if (area == cursor_) return;
    const QRect before = cursor_;
    cursor_ = area;
    if (!hasFocus()) return;
    update(before.united(cursor_));
    AnnounceScreenFocus();
}

void ScreenWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), *picture_, event->rect());
    if (!hasFocus() || cursor_.isEmpty()) return;
    FillRing(painter, cursor_, FrameRing, Qt::black);
    const QRect bright = cursor_.adjusted(FrameRing, FrameRing, -FrameRing, -FrameRing);
    FillRing(painter, bright, BrightRing, Qt::white);
    FillRing(painter, bright.adjusted(BrightRing, BrightRing, -BrightRing, -BrightRing), FrameRing,
             Qt::black);
}

void ScreenWidget::keyPressEvent(QKeyEvent* event) {
    // The message pump has made the key the game's message already.
    if (ScreenKeyFor(*event) != ScreenKey::None) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ScreenWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update(cursor_);
    // Qt tells readers of the screen's own focus after this returns; the cell's comes later,
    // so that the cell is what they find focused last.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus()) AnnounceScreenFocus();
        },
        Qt::QueuedConnection);
}

void ScreenWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(cursor_);
}

ScreenKey FocusedScreenKey(const QKeyEvent& event) {
    const ScreenWidget* screen = DrawingScreenWidget();
    if (screen == nullptr || QApplication::focusWidget() != screen) return ScreenKey::None;
    return ScreenKeyFor(event);
}

ScreenWidget* DrawingScreenWidget() { return state.screen; }
QImage& BackBuffer() { return state.back_buffer; }
const QImage& PresentedImage() { return state.presented; }
Clock::time_point LastPresent() { return state.last_present; }

void MarkChanged(const QRect& area) {
    if (!area.isEmpty()) state.changed |= area.intersected(state.back_buffer.rect());
}

void CatchUpToolkitPicture() {
    if (state.toolkit_behind.isEmpty() || state.screen == nullptr) return;
    state.screen->update(std::exchange(state.toolkit_behind, QRect()));
}

void PresentWithoutPacing() {
    if (state.back_buffer.isNull()) return;
    std::memcpy(state.presented.bits(), state.back_buffer.constBits(),
                static_cast<std::size_t>(state.back_buffer.sizeInBytes()));
    state.changed = QRect();
}

// A pass draws into the back buffer, so it ends before the buffer goes.
void ReleaseDrawingScreen() {
    EndScreenDrawing();
    state = ScreenState{};
}

void ObservePresents(std::function<void(Clock::time_point)> observer) {
    PresentObserver() = std::move(observer);
}

}  // namespace qt
}  // namespace platform
