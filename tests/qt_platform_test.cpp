// The real Qt layer on the offscreen platform: back buffer pixels, presenting, and messages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "display/overlays.h"
#include "game/board.h"
#include "platform/bmp_decode.h"
#include "platform/qt/access/accessibles.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/message_pump.h"
#include "platform/qt/window/panel.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/window_layout.h"

namespace platform {
// Spells an event out in a failure message, instead of its bytes.
void PrintTo(const Event& e, std::ostream* out) {
    *out << "{code " << static_cast<int>(e.code) << ", item " << e.item_id << ", key "
         << static_cast<int>(e.key) << ", at " << e.x << "," << e.y << "}";
}
void PrintTo(EventCode code, std::ostream* out) { *out << static_cast<int>(code); }
}  // namespace platform

namespace {

using platform::qt::BackBuffer;
using platform::qt::PresentedImage;

constexpr int MenuHeight = 20;

// How long any wait for the window system may take before the test gives up: long, so that a
// busy machine only slows the tests down; a condition that holds ends the wait at once.
constexpr int DeadlineMs = 60'000;

std::uint32_t Pixel(int x, int y) { return BackBuffer().pixel(x, y) | 0xFF000000u; }

// The image file as the game's own decoder reads it, for comparing drawn pixels.
platform::DecodedImage Asset(const char* name) {
    std::ifstream in(name, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    auto image = platform::DecodeBmp(bytes);
    if (!image) ADD_FAILURE() << name << " does not decode";
    return image ? *image : platform::DecodedImage{32, 32, std::vector<std::uint32_t>(1024)};
}

std::uint32_t At(const platform::DecodedImage& image, int x, int y) {
    return image.pixels[y * image.width + x];
}

QWindow* Surface() { return platform::qt::MainWindowWidget()->windowHandle(); }

// Every message the window system has delivered so far, without blocking for more.
using platform::EventCode;
using Codes = std::vector<EventCode>;

Codes PendingMessages() {
    QCoreApplication::processEvents();
    Codes codes;
    while (platform::qt::MessageWaiting()) codes.push_back(platform::WaitEvent().code);
    return codes;
}

// Window coordinates of a point given in inner-area coordinates below the menu bar.
QPoint Inner(int x, int y) { return QPoint(x, y + MenuHeight); }

// Qt pairs two presses into a double click by the timestamps of their events, and the test
// clicks carry the simulated clock of QTest, not the wall clock. Moving that clock on by more
// than the interval means the next press pairs with no earlier one, however soon it comes.
void ForgetEarlierClicks() {
    QTest::lastMouseTimestamp +=
        std::max(QTest::mouseDoubleClickInterval,
                 QGuiApplication::styleHints()->mouseDoubleClickInterval()) +
        1;
}

// Closes what a test may have left open over the main window: popup menus and modal boxes.
// Hiding as well keeps a window that refuses to close from holding the loop.
void CloseOpenWindows() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        popup->hide();
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        modal->hide();
    }
}

// Each test starts the platform afresh, as the game's start-up does, and releases it after,
// so that no test sees what another left behind. The window is then shown, active with the
// keyboard focus on itself, level 1 chosen and the first board marked, a black picture shown,
// no click to pair with, and no message waiting.
class QtPlatform : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::qt::AllowWindowlessPlatforms();
        platform::InitPlatform();
        ASSERT_NE(platform::InitDrawingScreen(), 0);
        ASSERT_NE(platform::InitRotorDrawing(), 0);
        const auto handle = platform::OpenMainWindow(292, 212, platform::VisibleStyle, "test");
        ASSERT_NE(handle, 0u);
        ASSERT_NE(platform::OpenDrawingScreen(handle, 0, platform::MenuBarHeight(), 192, 212), 0);
        initial_buffer_ = BackBuffer().copy();
        shell::BuildMenus();
        shell::BuildSidePanel();
        shell::DescribeWindow();
        ASSERT_NE(platform::qt::MenuBarWidget(), nullptr);
        display::LoadBoardImages();
        // Something of start-up's own in the back buffer, not yet presented.
        BackBuffer().fill(Qt::blue);
        QWidget* window = platform::qt::MainWindowWidget();
        hidden_until_wait_ = !window->isVisible();
        platform::WaitEvent();  // the first wait shows the window
        shown_picture_ = PresentedImage().copy();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Surface(), DeadlineMs));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Surface(), DeadlineMs));
        focus_at_start_ = QApplication::focusWidget();
        window->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == window; }, DeadlineMs));
        BackBuffer().fill(Qt::black);
        const_cast<QImage&>(PresentedImage()).fill(Qt::black);
        ForgetEarlierClicks();
        PendingMessages();
    }

    void TearDown() override {
        CloseOpenWindows();
        // The window system's queue outlives the application: what a test left in it (the
        // pointer moves of QCursor::setPos) must be taken now, not by the next application.
        QCoreApplication::processEvents();
        platform::qt::ReleasePlatform();
    }

    QImage initial_buffer_;
    bool hidden_until_wait_ = false;
    QImage shown_picture_;
    QWidget* focus_at_start_ = nullptr;
};

TEST_F(QtPlatform, TheWindowShowsOnlyOnceFinishedWithStartUpsPictureInIt) {
    EXPECT_TRUE(hidden_until_wait_) << "menus, panel and board are made before it shows";
    ASSERT_FALSE(shown_picture_.isNull());
    EXPECT_EQ(shown_picture_.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(shown_picture_.pixel(191, 211), QColor(Qt::blue).rgb());
    EXPECT_TRUE(platform::qt::MainWindowWidget()->isVisible());
}

TEST_F(QtPlatform, TheBackBufferStartsBlackAtItsFullSize) {
    EXPECT_EQ(initial_buffer_.size(), QSize(192, 212));
    QImage black(192, 212, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(initial_buffer_, black);
}

TEST_F(QtPlatform, SolvedCellsUseTheGreenImagesAndOthersTheRed) {
    const auto green_face = Asset("backg.bmp"), red_face = Asset("backr.bmp");
    const auto green_arrow = Asset("arrow_green.bmp"), red_arrow = Asset("arrow.bmp");
    struct Case {
        int angle;
        const platform::DecodedImage *face, *arrow;
    };
    for (const Case& c : {Case{180, &green_face, &green_arrow}, Case{0, &red_face, &red_arrow},
                          Case{90, &red_face, &red_arrow}, Case{270, &red_face, &red_arrow}}) {
        display::DrawCellAt(1, 1, c.angle, false);
        EXPECT_EQ(Pixel(32 + 1, 32 + 1), At(*c.face, 1, 1)) << c.angle;
        // The arrow's tip, on the centre line near the top, turned to the cell's angle.
        const int tx = 16, ty = 6;
        const QPoint turned = c.angle == 0     ? QPoint(tx, ty)
                              : c.angle == 90  ? QPoint(31 - ty, tx)
                              : c.angle == 180 ? QPoint(31 - tx, 31 - ty)
                                               : QPoint(ty, 31 - tx);
        ASSERT_NE(At(*c.arrow, tx, ty) & 0xFFFFFF, 0u) << "the arrow image has a tip there";
        EXPECT_EQ(Pixel(32 + turned.x(), 32 + turned.y()), At(*c.arrow, tx, ty)) << c.angle;
    }
}

TEST_F(QtPlatform, ARotorAtNinetyPutsTheImageTopOnTheRightAndKeysOutBlack) {
    const auto face = Asset("backr.bmp"), arrow = Asset("arrow.bmp");
    display::DrawCellAt(2, 0, 90, false);
    for (int sy = 0; sy < 32; ++sy) {
        for (int sx = 0; sx < 32; ++sx) {
            const int x = 64 + 31 - sy, y = sx;
            const std::uint32_t source = At(arrow, sx, sy);
            const std::uint32_t expected = (source & 0xFFFFFF) ? source : At(face, x - 64, y);
            ASSERT_EQ(Pixel(x, y), expected) << sx << "," << sy;
        }
    }
}

TEST_F(QtPlatform, ACellBelowTheBoardDrawsOnlyItsTopTwentyRows) {
    const auto pressed = Asset("PressR.bmp");
    display::DrawCellAt(2, 6, 0, true);
    EXPECT_EQ(Pixel(64, 192), At(pressed, 0, 0));
    EXPECT_EQ(Pixel(95, 211), At(pressed, 31, 19));
    EXPECT_EQ(BackBuffer().height(), 212);
}

TEST_F(QtPlatform, RedrawLeavesTheBandBelowTheBoardAlone) {
    QImage& buffer = BackBuffer();
    for (int y = 192; y < 212; ++y)
        for (int x = 0; x < 192; ++x) buffer.setPixel(x, y, 0xFF2468AC);
    game::CellGrid board{};
    board[5][5] = 180;
    display::RedrawBoard(board);
    for (int y = 192; y < 212; ++y)
        for (int x = 0; x < 192; ++x) ASSERT_EQ(Pixel(x, y), 0xFF2468ACu) << x << "," << y;
    EXPECT_EQ(Pixel(161, 161), At(Asset("backg.bmp"), 1, 1));
}

TEST_F(QtPlatform, OnlyAPresentShowsTheBackBufferAndTheWindowShowsItUnscaled) {
    platform::PresentScreen();
    display::DrawCellAt(0, 0, 180, true);
    EXPECT_NE(PresentedImage().pixel(1, 1), BackBuffer().pixel(1, 1));
    // A repaint the system asks for meanwhile still shows the presented picture.
    const QImage repainted = platform::qt::MainWindowWidget()->grab().toImage();
    EXPECT_EQ(repainted.pixel(Inner(1, 1)), PresentedImage().pixel(1, 1));
    platform::PresentScreen();
    EXPECT_EQ(PresentedImage(), BackBuffer());
    const QImage shown = platform::qt::MainWindowWidget()->grab().toImage();
    EXPECT_EQ(shown.pixel(Inner(1, 1)), BackBuffer().pixel(1, 1));
    EXPECT_EQ(shown.pixel(Inner(191, 150)), BackBuffer().pixel(191, 150));
}

TEST_F(QtPlatform, PresentsComeSixtyOneTimesASecondNeitherMoreNorFewer) {
    // The limit is on the pacing waits: each ends more than 1/61 s after the one before. A
    // wait that wakes late only makes its gap longer, so on a busy machine as well the
    // shortest gap of a run of presents stays under 1/60 s, as a turn's frames follow each
    // other; a pace of 60 a second would make every gap longer than that.
    platform::PresentScreen();
    auto previous = platform::qt::LastPresent();
    auto shortest = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 20; ++i) {
        platform::PresentScreen();
        const auto ended = platform::qt::LastPresent();
        EXPECT_GT(ended - previous, std::chrono::nanoseconds(1'000'000'000 / 61));
        shortest = std::min(shortest, ended - previous);
        previous = ended;
    }
    EXPECT_LT(shortest, std::chrono::nanoseconds(1'000'000'000 / 60));
}

TEST_F(QtPlatform, OwnRepaintsAreNoMessages) {
    platform::PresentScreen();
    platform::SetControlText(32, "7");
    EXPECT_EQ(PendingMessages(), Codes{});
}

TEST_F(QtPlatform, TheAboutBoxHasAOnePixelFrameAndStaysAboveTheBand) {
    game::CellGrid board{};
    display::RedrawBoard(board);
    const QImage before = BackBuffer().copy();
    display::ShowAboutBox();
    EXPECT_EQ(Pixel(47, 52), 0xFF000000u);
    EXPECT_EQ(Pixel(176, 123), 0xFF000000u);
    EXPECT_EQ(Pixel(47, 90), 0xFF000000u);
    EXPECT_EQ(Pixel(48, 90), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(175, 122), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(177, 90), before.pixel(177, 90) | 0xFF000000u);
    EXPECT_EQ(Pixel(100, 124), before.pixel(100, 124) | 0xFF000000u);
    int dark = 0;  // the three lines put glyphs on the panel
    for (int y = 65; y < 115; ++y)
        for (int x = 64; x < 176; ++x) dark += QColor::fromRgb(Pixel(x, y)).value() < 100;
    EXPECT_GT(dark, 40);
    for (int y = 192; y < 212; ++y)
        for (int x = 0; x < 192; ++x) ASSERT_EQ(BackBuffer().pixel(x, y), before.pixel(x, y));
}

TEST_F(QtPlatform, TheWinMessageIsBlackOnWhiteEvenAfterAColouredPass) {
    game::CellGrid board{};
    display::RedrawBoard(board);
    platform::BeginScreenDrawing();
    platform::SetTextColour(0, 0, 255);
    platform::SetTextPosition(0, 0);
    platform::DrawTextString("blue");
    platform::EndScreenDrawing();
    display::ShowWinMessage();
    // Smoothed glyphs blend black into the white band: only greys, and some near black.
    int white = 0, dark = 0, tinted = 0;
    for (int x = 45; x < 130; ++x) {
        for (int y = 86; y < 96; ++y) {
            const QColor p = QColor::fromRgb(Pixel(x, y));
            white += p == Qt::white;
            dark += p.value() < 100;
            tinted += p.red() != p.green() || p.green() != p.blue();
        }
    }
    EXPECT_GT(white, dark);
    EXPECT_GT(dark, 30);
    EXPECT_EQ(tinted, 0) << "a white band with black glyphs only";
    EXPECT_EQ(Pixel(45, 85), 0xFFFFFFFFu) << "the leading blank is part of the band";
}

TEST_F(QtPlatform, PressesBecomeMessagesInOrderAndADoubleClickIsNoFreshPress) {
    QWindow* surface = Surface();
    QTest::mousePress(surface, Qt::LeftButton, {}, Inner(40, 40));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, Inner(40, 40));
    QTest::mousePress(surface, Qt::LeftButton, {}, Inner(250, 70));  // on the side panel
    QTest::mouseRelease(surface, Qt::LeftButton, {}, Inner(250, 70));
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(30, 5));  // on the menu bar
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(30, 5));
    Codes presses = PendingMessages();  // only the buttons' messages
    std::erase_if(presses, [](EventCode code) {
        return code != EventCode::MenuBarPress && code != EventCode::LeftButtonDown &&
               code != EventCode::LeftButtonUp && code != EventCode::LeftButtonDoubleClick;
    });
    CloseOpenWindows();  // the press on the menu bar opened a menu
    EXPECT_EQ(presses,
              (Codes{EventCode::LeftButtonDown, EventCode::LeftButtonUp, EventCode::LeftButtonDown,
                     EventCode::LeftButtonUp, EventCode::MenuBarPress, EventCode::LeftButtonUp}));
    ForgetEarlierClicks();
    PendingMessages();
    QTest::mouseDClick(surface, Qt::LeftButton, {}, Inner(100, 100));
    const Codes codes = PendingMessages();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EventCode::LeftButtonDown), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EventCode::LeftButtonDoubleClick), 1);
}

TEST_F(QtPlatform, TheCursorIsReadInTheInnerAreaWithInclusiveBounds) {
    QWidget* window = platform::qt::MainWindowWidget();
    struct Case {
        QPoint inner;
        int x, y;
    };
    for (const Case& c :
         {Case{{0, 0}, 0, 0}, Case{{191, 100}, 191, 100}, Case{{292, 192}, 292, 192},
          Case{{293, 50}, -1, -1}, Case{{50, 193}, -1, -1}, Case{{10, -1}, -1, -1}}) {
        QCursor::setPos(window->mapToGlobal(Inner(c.inner.x(), c.inner.y())));
        EXPECT_EQ(platform::CursorX(), c.x) << c.inner.x() << "," << c.inner.y();
        EXPECT_EQ(platform::CursorY(), c.y) << c.inner.x() << "," << c.inner.y();
    }
}

// A pass reads both coordinates of one sample: a pointer that moves after CursorX must not lend
// its new y to that pass, whether it moved inside the area or out of it. The next pass samples
// afresh.
TEST_F(QtPlatform, APassReadsBothCoordinatesFromOneSample) {
    QWidget* window = platform::qt::MainWindowWidget();
    const auto move_to = [&](int x, int y) { QCursor::setPos(window->mapToGlobal(Inner(x, y))); };
    move_to(10, 20);
    EXPECT_EQ(platform::CursorX(), 10);
    move_to(150, 180);
    EXPECT_EQ(platform::CursorY(), 20);
    EXPECT_EQ(platform::CursorX(), 150);
    move_to(10, 250);  // below the inner area
    EXPECT_EQ(platform::CursorY(), 180);
    EXPECT_EQ(platform::CursorX(), -1);
    move_to(30, 40);
    EXPECT_EQ(platform::CursorY(), -1);
}

using Events = std::vector<platform::Event>;

platform::Event Of(EventCode code, int item_id = 0) { return {.code = code, .item_id = item_id}; }

// What the window system's messages and Qt's reactions to them come to, pointer moves aside.
std::vector<platform::Event> PendingEvents() {
    QCoreApplication::processEvents();
    std::vector<platform::Event> found;
    while (platform::qt::MessageWaiting()) {
        const platform::Event event = platform::WaitEvent();
        if (event.code != EventCode::PointerMove) found.push_back(event);
    }
    return found;
}

QAbstractButton* LevelButton(int level) {
    return qobject_cast<QAbstractButton*>(platform::qt::ControlWidget(34 + level));
}

void ClickInner(int x, int y) {
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, Inner(x, y));
    ForgetEarlierClicks();  // the next click is a fresh one, not the second of a double click
}

TEST_F(QtPlatform, ShortcutsRaiseTheirMenuEventsWithExactlyControlHeld) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int id;  // 0: no menu event
    };
    for (const Case& c :
         {Case{Qt::Key_N, Qt::ControlModifier, 11}, Case{Qt::Key_Q, Qt::ControlModifier, 14},
          Case{Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, 0},
          Case{Qt::Key_N, Qt::AltModifier, 0}, Case{Qt::Key_N, {}, 0}}) {
        QTest::keyClick(Surface(), c.key, c.modifiers);
        int menu_events = 0, id = 0;
        for (const platform::Event& event : PendingEvents()) {
            if (event.code == EventCode::MenuEvent) ++menu_events, id = event.item_id;
        }
        EXPECT_EQ(menu_events, c.id ? 1 : 0) << c.key << " " << c.modifiers;
        EXPECT_EQ(id, c.id);
    }
}

// A key press is one message, a release another, and a shortcut's key press is its menu event
// alone; the modifier keys are keys of their own.
TEST_F(QtPlatform, EachKeyPressAndReleaseIsOneMessage) {
    constexpr EventCode Down = EventCode::KeyDown, Up = EventCode::KeyUp;
    constexpr EventCode Menu = EventCode::MenuEvent;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Codes codes;
    };
    for (const Case& c : {Case{Qt::Key_A, {}, {Down, Up}}, Case{Qt::Key_N, {}, {Down, Up}},
                          Case{Qt::Key_N, Qt::ControlModifier, {Down, Menu, Up, Up}},
                          Case{Qt::Key_Q, Qt::ControlModifier, {Down, Menu, Up, Up}},
                          Case{Qt::Key_N, Qt::AltModifier, {Down, Down, Up, Up}}}) {
        QTest::keyClick(Surface(), c.key, c.modifiers);
        EXPECT_EQ(PendingMessages(), c.codes) << c.key << " " << c.modifiers;
    }
    QTest::keyPress(Surface(), Qt::Key_B);
    EXPECT_EQ(PendingMessages(), Codes{Down});
    QTest::keyRelease(Surface(), Qt::Key_B);
    EXPECT_EQ(PendingMessages(), Codes{Up});
}

TEST_F(QtPlatform, ALevelButtonReportsEveryClickAfterThePressReachesTheLoop) {
    const Events click_one{Of(EventCode::LeftButtonDown), Of(EventCode::LeftButtonUp),
                           Of(EventCode::GadgetEvent, 35)};
    ASSERT_TRUE(LevelButton(1)->isChecked());
    ClickInner(230, 65);  // "1", already selected
    EXPECT_EQ(PendingEvents(), click_one);
    ClickInner(230, 125);  // "5"
    EXPECT_EQ(PendingEvents(), (Events{Of(EventCode::LeftButtonDown), Of(EventCode::LeftButtonUp),
                                       Of(EventCode::GadgetEvent, 39)}));
    EXPECT_TRUE(LevelButton(5)->isChecked());
    EXPECT_FALSE(LevelButton(1)->isChecked());
    ClickInner(230, 65);
    EXPECT_EQ(PendingEvents(), click_one);
    // The frames and the label pass their clicks on as plain presses.
    for (const QPoint at : {QPoint(196, 20), QPoint(225, 25), QPoint(280, 180)}) {
        ClickInner(at.x(), at.y());
        EXPECT_EQ(PendingEvents(),
                  (Events{Of(EventCode::LeftButtonDown), Of(EventCode::LeftButtonUp)}))
            << at.x() << "," << at.y();
    }
}

TEST_F(QtPlatform, TheLevelButtonsAndThenTheBoardAreTheTabStops) {
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        const bool button = id >= 35 && id <= 42;
        EXPECT_EQ((control->focusPolicy() & Qt::TabFocus) != 0, button) << id;
    }
    EXPECT_EQ(focus_at_start_, LevelButton(1));
    QWidget* screen = platform::qt::DrawingScreenWidget();
    LevelButton(1)->setFocus();
    for (int level = 2; level <= 8; ++level) {
        QTest::keyClick(Surface(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), LevelButton(level));
    }
    // The board comes after Level 8, and the round goes on to Level 1; backwards the same.
    QTest::keyClick(Surface(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen);
    QTest::keyClick(Surface(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), LevelButton(1));
    QTest::keyClick(Surface(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), screen);
    QTest::keyClick(Surface(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), LevelButton(8));
    // A press on the board leaves the focus where it was.
    ClickInner(40, 40);
    EXPECT_EQ(QApplication::focusWidget(), LevelButton(8));
    PendingMessages();
    QTest::keyClick(Surface(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), LevelButton(7));
    QTest::keyClick(Surface(), Qt::Key_Space);  // the keyboard's activation
    bool reported = false;
    for (const platform::Event& event : PendingEvents())
        reported |= event == Of(EventCode::GadgetEvent, 41);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(LevelButton(7)->isChecked());
}

// The board's keys while it has the focus, their plain messages while it has not.
TEST_F(QtPlatform, TheFocusedBoardTurnsItsKeysIntoScreenKeys) {
    using platform::ScreenKey;
    const platform::Event up = Of(EventCode::KeyUp), down = Of(EventCode::KeyDown);
    const auto key = [](ScreenKey k) {
        return platform::Event{.code = EventCode::ScreenKeyEvent, .key = k};
    };
    platform::qt::DrawingScreenWidget()->setFocus(Qt::TabFocusReason);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Events messages;
    };
    const Case cases[] = {
        {Qt::Key_Up, {}, {key(ScreenKey::CursorUp), up}},
        {Qt::Key_Down, {}, {key(ScreenKey::CursorDown), up}},
        {Qt::Key_Left, {}, {key(ScreenKey::CursorLeft), up}},
        {Qt::Key_Right, Qt::KeypadModifier, {key(ScreenKey::CursorRight), up}},
        {Qt::Key_Home, {}, {key(ScreenKey::CursorHome), up}},
        {Qt::Key_End, {}, {key(ScreenKey::CursorEnd), up}},
        {Qt::Key_Space, {}, {key(ScreenKey::Press), up}},
        {Qt::Key_Return, {}, {key(ScreenKey::Press), up}},
        {Qt::Key_Enter, Qt::KeypadModifier, {key(ScreenKey::Press), up}},
        {Qt::Key_A, {}, {down, up}},
        {Qt::Key_Space, Qt::ShiftModifier, {down, down, up, up}},
    };
    for (const Case& c : cases) {
        QTest::keyClick(Surface(), c.key, c.modifiers);
        EXPECT_EQ(PendingEvents(), c.messages) << c.key;
    }
    LevelButton(3)->setFocus();
    QTest::keyClick(Surface(), Qt::Key_Left);
    EXPECT_EQ(PendingMessages().front(), EventCode::KeyDown);
}

// The frame is drawn over the picture while the board has the focus, never into the back buffer.
TEST_F(QtPlatform, TheCursorIsFramedOverThePictureOnlyWhileTheBoardHasTheFocus) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    game::CellGrid board{};
    board[3][2] = 180;  // green
    display::RedrawBoard(board);
    platform::PresentScreen();
    const QImage buffer = BackBuffer().copy();
    const auto shown = [&] {
        return screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const QPoint cell : {QPoint(1, 1), QPoint(3, 2)}) {  // a red cell, a green one
        platform::ShowScreenCursor(32 * cell.x(), 32 * cell.y(), 32, 32);
        LevelButton(1)->setFocus();
        EXPECT_EQ(shown(), PresentedImage().copy(0, 0, 192, 212)) << "no frame without the focus";
        screen->setFocus(Qt::TabFocusReason);
        const QImage framed = shown();
        const int x = 32 * cell.x(), y = 32 * cell.y();
        for (const int i : {0, 31}) {
            EXPECT_EQ(framed.pixel(x + i, y + 10), QColor(Qt::black).rgb());
            EXPECT_EQ(framed.pixel(x + 10, y + i), QColor(Qt::black).rgb());
        }
        EXPECT_EQ(framed.pixel(x + 1, y + 10), QColor(Qt::white).rgb());
        EXPECT_EQ(framed.pixel(x + 2, y + 10), QColor(Qt::white).rgb());
        EXPECT_EQ(framed.pixel(x + 3, y + 10), QColor(Qt::black).rgb());
        EXPECT_EQ(framed.pixel(x + 16, y + 16), PresentedImage().pixel(x + 16, y + 16));
        EXPECT_EQ(framed.pixel(x + 40, y + 10), PresentedImage().pixel(x + 40, y + 10));
    }
    EXPECT_EQ(BackBuffer(), buffer);
    platform::PresentScreen();
    EXPECT_EQ(PresentedImage(), buffer) << "what is presented is the back buffer alone";
}
TEST_F(QtPlatform, TheMenuBarIsTwentyPixelsAndLeavesTheSixRowsInView) {
    QMenuBar* bar = platform::qt::MenuBarWidget();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 292, 20));
    EXPECT_EQ(platform::qt::DrawingScreenWidget()->geometry(), QRect(0, 20, 192, 212));
    EXPECT_EQ(platform::qt::MainWindowWidget()->size(), QSize(292, 212));
    const QStringList titles = [&] {
        QStringList list;
        for (QAction* action : bar->actions()) list << action->text();
        return list;
    }();
    EXPECT_EQ(titles, (QStringList{"File", "Settings", "Help"}));
}

TEST_F(QtPlatform, TheDesktopFontIsKeptWhereItFitsAndMadeSmallerWhereNot) {
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        EXPECT_EQ(control->font(), QApplication::font(control)) << "control " << id;
    }
    // A desktop font too large for the 20-pixel bar and the 10-pixel level buttons: what a
    // title or control made from now on meets.
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPixelSize(22);
    QApplication::setFont(large);
    platform::AddMenuTitle("Window");
    platform::AddRadioButton(50, 222, 180, 40, 10, "9");
    QApplication::setFont(desktop);
    QMenuBar* bar = platform::qt::MenuBarWidget();
    for (QAction* title : bar->actions()) {
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(title)))
            << title->text().toStdString();
    }
    EXPECT_LT(QFontInfo(bar->font()).pixelSize(), 22);
    EXPECT_EQ(bar->font().family(), large.family());
    const QFont panel = platform::qt::ControlWidget(50)->font();
    EXPECT_LT(QFontInfo(panel).pixelSize(), 22);
    EXPECT_EQ(panel.family(), large.family());
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        EXPECT_EQ(control->font(), panel) << "the panel shares one font: control " << id;
    }
}

TEST_F(QtPlatform, TheBoardMarkIsACheckMarkThatOnlyTheGameMoves) {
    QAction* chosen = platform::qt::MenuItemAction(20);
    for (int id = 17; id <= 28; ++id) {
        EXPECT_EQ(platform::qt::MenuItemAction(id)->isChecked(), id == 17) << id;
        EXPECT_EQ(platform::qt::MenuItemAction(id)->actionGroup(), nullptr)
            << "a group would draw radio dots";
    }
    chosen->trigger();
    EXPECT_FALSE(chosen->isChecked()) << "choosing an item does not move the mark by itself";
    EXPECT_EQ(PendingEvents(), Events{Of(EventCode::MenuEvent, 20)});
    platform::SetMenuItemChecked(17, false);
    platform::SetMenuItemChecked(20, true);
    chosen->trigger();
    EXPECT_TRUE(chosen->isChecked());
}

QMessageBox* VisibleMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
    }
    return nullptr;
}

TEST_F(QtPlatform, TheMessageBoxIsModalWithItsTitleTextAndOneOkButton) {
    QString title, text;
    int buttons = -1;
    bool modal = false, answered = false;
    // Looks for the box while ShowMessageBox waits in it, and presses its OK button. Without a
    // box by the deadline it closes whatever modal window there is, so the test fails here.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = VisibleMessageBox();
        if (box == nullptr) {
            if (waited.elapsed() < DeadlineMs) return;
            poll.stop();
            CloseOpenWindows();
            return;
        }
        poll.stop();
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        modal = box->isModal();
        answered = true;
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    platform::ShowMessageBox("Error", "Can't open Screen");  // returns once the box is closed
    poll.stop();
    EXPECT_TRUE(answered) << "no message box came up";
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text, "Can't open Screen");
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(modal);
}

QString AccessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QString("(none)");
}

TEST_F(QtPlatform, ScreenReadersHearWhatTheBoardPanelAndMenusAre) {
    EXPECT_EQ(AccessibleText(platform::qt::DrawingScreenWidget(), QAccessible::Name), "Board");
    EXPECT_TRUE(AccessibleText(platform::qt::DrawingScreenWidget(), QAccessible::Description)
                    .contains("arrow"));
    const auto& controls = platform::qt::PanelControls();
    EXPECT_EQ(AccessibleText(controls.at(32), QAccessible::Name), "Moves");
    for (int level = 1; level <= 8; ++level) {
        EXPECT_EQ(AccessibleText(LevelButton(level), QAccessible::Name),
                  QString("Level %1").arg(level));
    }
    // Menu items are children of their menu's interface.
    QMenu* file = platform::qt::MenuBarWidget()->actions().at(0)->menu();
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) names << menu->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains("New")) << names.join("|").toStdString();
    EXPECT_TRUE(names.contains("Quit")) << names.join("|").toStdString();
    QAccessibleInterface* new_item = menu->child(0);
    EXPECT_EQ(new_item->role(), QAccessible::MenuItem);
    EXPECT_EQ(new_item->text(QAccessible::Accelerator), "Ctrl+N");
    EXPECT_EQ(new_item->text(QAccessible::Description), "Deal the chosen board again");
    EXPECT_EQ(new_item->parent()->object(), file);
}

QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(QtPlatform, TheWindowIsAFrameAndTheLevelButtonsRadioButtonsWithOneChecked) {
    QAccessibleInterface* window = Face(platform::qt::MainWindowWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "test");
    platform::SetRadioChecked(39, true);
    for (int level = 1; level <= 8; ++level) {
        QAccessibleInterface* button = Face(LevelButton(level));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::RadioButton) << level;
        EXPECT_TRUE(button->state().checkable) << level;
        EXPECT_EQ(button->state().checked, level == 5) << level;
    }
}

TEST_F(QtPlatform, TheMoveLabelOffersItsTextToRead) {
    QObject* label = platform::qt::ControlWidget(32);
    platform::SetControlText(32, "17");
    QAccessibleTextInterface* text = Face(label)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Face(label)->text(QAccessible::Name), "Moves");
    EXPECT_EQ(text->characterCount(), 2);
    EXPECT_EQ(text->text(0, -1), "17");
    EXPECT_EQ(text->text(1, 2), "7");
    platform::SetControlText(32, "0");
    EXPECT_EQ(text->text(0, text->characterCount()), "0");
}

TEST_F(QtPlatform, TheBoardOffersItsCellsWhereTheyLieAndTheOverlayAsDescription) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    game::CellGrid board{};
    board[2][4] = 90;  // column 3, row 5
    board[5][0] = 180;
    display::RedrawBoard(board);
    QAccessibleInterface* face = Face(screen);
    ASSERT_EQ(face->childCount(), 36);
    QAccessibleInterface* cell = face->child(4 * 6 + 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Row 5, column 3: arrow right, red");
    EXPECT_EQ(cell->rect(), QRect(screen->mapToGlobal(QPoint(64, 128)), QSize(32, 32)));
    EXPECT_EQ(cell->parent(), face);
    EXPECT_EQ(face->indexOfChild(cell), 4 * 6 + 2);
    const QPoint centre = screen->mapToGlobal(QPoint(64 + 16, 128 + 16));
    EXPECT_EQ(face->childAt(centre.x(), centre.y()), cell);
    EXPECT_EQ(face->child(5)->text(QAccessible::Name), "Row 1, column 6: arrow down, green");
    // A redraw renames the cells it drew, and keeps the same interfaces.
    board[2][4] = 270;
    display::RedrawBoard(board);
    EXPECT_EQ(face->childCount(), 36);
    EXPECT_EQ(face->child(4 * 6 + 2), cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "Row 5, column 3: arrow left, red");

    const QString plain = face->text(QAccessible::Description);
    display::ShowWinMessage();
    EXPECT_EQ(face->text(QAccessible::Description), "You have won!");
    display::ShowAboutBox();
    EXPECT_EQ(face->text(QAccessible::Description), "Tumblet\nVersion 0.6a\nNorvik");
    display::RedrawBoard(board);
    EXPECT_EQ(face->text(QAccessible::Description), plain);
}

TEST_F(QtPlatform, TheBoardIsATableOfCellsThatAReaderCanFocusTellAndPress) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    display::RedrawBoard(game::CellGrid{});
    QAccessibleInterface* face = Face(screen);
    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_EQ(table->cellAt(4, 2), face->child(4 * 6 + 2));
    EXPECT_EQ(table->cellAt(6, 0), nullptr);
    QAccessibleInterface* cell = face->child(4 * 6 + 2);
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);

    // Pressed by a reader, a cell reports a press at its centre.
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_EQ(cell->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(PendingEvents(),
              (Events{platform::Event{
                  .code = EventCode::ScreenPressEvent, .x = 64 + 16, .y = 128 + 16}}));

    // The cursor's cell is the focused one while the board has the focus, and the words told
    // while it has are a notification's.
    platform::ShowScreenCursor(64, 128, 32, 32);
    EXPECT_FALSE(cell->state().focused);
    QAccessibleInterface* notice = platform::qt::ScreenNoticeForTest();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    platform::AnnounceOnScreen("not for anyone");
    EXPECT_EQ(notice->text(QAccessible::Name), "");
    screen->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_EQ(face->focusChild(), cell);
    platform::AnnounceOnScreen("Move 1, no cell turned.");
    QAccessibleInterface* first = platform::qt::ScreenNoticeForTest();
    EXPECT_EQ(first->text(QAccessible::Name), "Move 1, no cell turned.");
    // The next words come from another notice, so that a reader still finds the first's.
    platform::AnnounceOnScreen("Move 2, no cell turned.");
    EXPECT_NE(platform::qt::ScreenNoticeForTest(), first);
    EXPECT_EQ(platform::qt::ScreenNoticeForTest()->text(QAccessible::Name),
              "Move 2, no cell turned.");
    EXPECT_EQ(first->text(QAccessible::Name), "Move 1, no cell turned.");
    EXPECT_EQ(face->childCount(), 36) << "the notice is none of the board's cells";
    platform::ShowScreenCursor(96, 128, 32, 32);
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(face->focusChild(), face->child(4 * 6 + 3));
    LevelButton(1)->setFocus();
    EXPECT_EQ(face->focusChild(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
