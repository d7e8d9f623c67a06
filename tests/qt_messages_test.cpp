// The window system's messages as the game's events on the real Qt layer: presses and double
// clicks, the pointer's sample, keys and shortcuts, and the keyboard's way through the window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <algorithm>

#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/message_pump.h"
#include "platform/qt/window/panel.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "qt_fixture.h"

namespace qt_test {
namespace {

TEST_F(QtPlatform, OwnRepaintsAreNoMessages) {
    platform::PresentScreen();
    platform::SetControlText(ids::MovesLabel, "7");
    EXPECT_EQ(PendingMessages(), Codes{});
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
    // The inner area below the menu bar is this tall; its bounds count as inside.
    constexpr int Bottom = InnerHeight - MenuHeight;
    struct Case {
        QPoint inner;
        int x, y;
    };
    for (const Case& c :
         {Case{{0, 0}, 0, 0}, Case{{191, 100}, 191, 100},
          Case{{InnerWidth, Bottom}, InnerWidth, Bottom}, Case{{InnerWidth + 1, 50}, -1, -1},
          Case{{50, Bottom + 1}, -1, -1}, Case{{10, -1}, -1, -1}}) {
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

// The pass's sample comes from the pointer events the window has had while they tell where the
// pointer is, and from the window system's answer only where they cannot. QTest's moves reach
// the window alone, while QCursor::setPos moves the pointer that the window system answers
// with (and sends the window its events later, as a server does).
TEST_F(QtPlatform, ThePointerIsSampledFromTheWindowsEventsWhileTheyTellIt) {
    QWidget* window = platform::qt::MainWindowWidget();
    const auto pointer_at = [&](int x, int y) {
        QCursor::setPos(window->mapToGlobal(Inner(x, y)));
    };
    // A pass reads x first, and that reading takes the sample.
    const auto sample = [] {
        const int x = platform::CursorX();
        return QPoint(x, platform::CursorY());
    };

    // A move the window had, with the window system's pointer far off: the event tells.
    QCursor::setPos(window->mapToGlobal(QPoint(InnerWidth + 300, 10)));
    PendingMessages();
    QTest::mouseMove(Surface(), Inner(50, 60));
    EXPECT_EQ(sample(), QPoint(50, 60)) << "sampled by asking, not from the window's move";

    // A press waits in the queue while the pointer moves on, its move not yet taken in: the
    // pass that takes the press samples where the pointer is as it begins, not where the
    // latest taken event left it.
    pointer_at(50, 60);
    PendingMessages();
    EXPECT_EQ(sample(), QPoint(50, 60));
    QTest::mousePress(Surface(), Qt::LeftButton, {}, Inner(50, 60));
    pointer_at(120, 30);
    EXPECT_EQ(sample(), QPoint(120, 30)) << "the move that came after the press";
    const Codes taken = PendingMessages();
    EXPECT_NE(std::find(taken.begin(), taken.end(), EventCode::LeftButtonDown), taken.end());
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Inner(120, 30));
    ForgetEarlierClicks();
    PendingMessages();

    // Minimised, the window has no events of the pointer's moves: once it is back the window
    // system is asked, though the latest event put the pointer elsewhere.
    pointer_at(140, 100);
    PendingMessages();
    QTest::mouseMove(Surface(), Inner(20, 30));
    PendingMessages();
    window->showMinimized();
    PendingMessages();
    window->showNormal();
    PendingMessages();
    EXPECT_EQ(sample(), QPoint(140, 100)) << "sampled from an event of before the window went";
}

// Moves over the board reach the widgets only as far as they need them: each is still a
// message of its own, and the widget the pointer comes onto from the board, and the one it
// leaves for the board, still hear of it.
TEST_F(QtPlatform, MovesOverTheBoardAreMessagesAndTheControlsStillSeeThePointerCome) {
    QAbstractButton* level = LevelButton(3);
    const QPoint on_level = level->mapTo(platform::qt::MainWindowWidget(), level->rect().center());
    const auto moves_of = [](const Codes& codes) {
        return std::count(codes.begin(), codes.end(), EventCode::PointerMove);
    };
    for (int round = 0; round < 2; ++round) {
        for (const QPoint at : {Inner(40, 50), Inner(41, 52), Inner(90, 120)}) {
            QTest::mouseMove(Surface(), at);
            EXPECT_EQ(moves_of(PendingMessages()), 1) << at.x() << "," << at.y();
        }
        EXPECT_FALSE(level->underMouse()) << "round " << round;
        QTest::mouseMove(Surface(), on_level);
        EXPECT_EQ(moves_of(PendingMessages()), 1);
        EXPECT_TRUE(level->underMouse())
            << "the move from the board onto the button, round " << round;
    }
}

TEST_F(QtPlatform, ShortcutsRaiseTheirMenuEventsWithExactlyControlHeld) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int id;  // 0: no menu event
    };
    for (const Case& c : {Case{Qt::Key_N, Qt::ControlModifier, ids::NewItem},
                          Case{Qt::Key_Q, Qt::ControlModifier, ids::QuitItem},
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

// The ids of the menu events that a key raises, pointer moves and plain keys aside.
std::vector<int> MenuEventsOf(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Surface(), key, modifiers);
    std::vector<int> ids;
    for (const platform::Event& event : PendingEvents()) {
        if (event.code == EventCode::MenuEvent) ids.push_back(event.item_id);
    }
    return ids;
}

// F1 and Escape are window shortcuts: they reach the game wherever the focus is, the board
// included, whose own keys leave them alone. Undo and Redo have theirs, Redo two.
TEST_F(QtPlatform, TheHelpKeysRaiseTheirMenuEventsFromAnyFocus) {
    using Ids = std::vector<int>;
    for (QWidget* focus : {static_cast<QWidget*>(LevelButton(1)),
                           static_cast<QWidget*>(platform::qt::DrawingScreenWidget())}) {
        focus->setFocus(Qt::TabFocusReason);
        const char* where = focus == LevelButton(1) ? "on Level 1" : "on the board";
        EXPECT_EQ(MenuEventsOf(Qt::Key_F1), Ids{ids::HowToPlayItem}) << where;
        EXPECT_EQ(MenuEventsOf(Qt::Key_Escape), Ids{ids::CloseBoxCommand}) << where;
        EXPECT_EQ(MenuEventsOf(Qt::Key_Z, Qt::ControlModifier), Ids{ids::UndoItem}) << where;
        EXPECT_EQ(MenuEventsOf(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier),
                  Ids{ids::RedoItem})
            << where;
        EXPECT_EQ(MenuEventsOf(Qt::Key_Y, Qt::ControlModifier), Ids{ids::RedoItem}) << where;
        EXPECT_EQ(MenuEventsOf(Qt::Key_Escape, Qt::ShiftModifier), Ids{}) << where;
        EXPECT_EQ(MenuEventsOf(Qt::Key_Z), Ids{}) << where;
    }
}

// A greyed item can be neither chosen nor raised by any of its shortcuts, and says so to a
// reader; the other items and their shortcuts go on as before.
TEST_F(QtPlatform, AGreyedItemAndItsShortcutsRaiseNothingUntilItIsChoosableAgain) {
    using Ids = std::vector<int>;
    using platform::ShortcutControl;
    constexpr int Sixty = 60, SixtyOne = 61;  // items of the test's own
    platform::AddMenuTitle("More");
    platform::AddMenuItem(Sixty, "Sixty\tCtrl+K");
    platform::AddMenuItem(SixtyOne, "Sixty-one\tCtrl+J");
    platform::AddShortcut(ShortcutControl | 'K', Sixty);
    platform::AddShortcut(ShortcutControl | platform::ShortcutShift | 'K', Sixty);
    platform::AddShortcut(ShortcutControl | 'J', SixtyOne);
    QAction* sixty = platform::qt::MenuItemAction(Sixty);
    ASSERT_TRUE(sixty->isEnabled()) << "items start choosable";
    platform::SetMenuItemEnabled(Sixty, false);
    EXPECT_FALSE(sixty->isEnabled());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(sixty)->state().disabled);
    sixty->trigger();
    EXPECT_EQ(MenuEventsOf(Qt::Key_K, Qt::ControlModifier), Ids{});
    EXPECT_EQ(MenuEventsOf(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier), Ids{});
    EXPECT_EQ(MenuEventsOf(Qt::Key_J, Qt::ControlModifier), Ids{SixtyOne}) << "its neighbour's";
    EXPECT_TRUE(platform::qt::MenuItemAction(SixtyOne)->isEnabled());
    platform::SetMenuItemEnabled(Sixty, true);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(sixty)->state().disabled);
    sixty->trigger();
    EXPECT_EQ(PendingEvents(), Events{Of(EventCode::MenuEvent, Sixty)});
    EXPECT_EQ(MenuEventsOf(Qt::Key_K, Qt::ControlModifier), Ids{Sixty});
    EXPECT_EQ(MenuEventsOf(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier), Ids{Sixty});
    platform::SetMenuItemEnabled(99, false);  // no such item: nothing happens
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

TEST_F(QtPlatform, TheLevelButtonsAndThenTheBoardAreTheTabStops) {
    for (const auto& [id, control] : platform::qt::PanelControls()) {
        const bool button = id >= ids::FirstLevelOption && id <= ids::LastLevelOption;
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
        reported |= event == Of(EventCode::GadgetEvent, ids::LevelOption(7));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(LevelButton(7)->isChecked());
}

// The arrow keys go round the level buttons and never leave them: the board after Level 8
// would take the next Space as a move. They choose nothing; Space does.
TEST_F(QtPlatform, TheArrowKeysStayAmongTheLevelButtons) {
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Case cases[] = {
        {1, Qt::Key_Up, {}, 8},
        {8, Qt::Key_Down, {}, 1},
        {1, Qt::Key_Left, {}, 8},
        {8, Qt::Key_Right, {}, 1},
        {3, Qt::Key_Down, {}, 4},
        {4, Qt::Key_Right, {}, 5},
        {5, Qt::Key_Up, {}, 4},
        {4, Qt::Key_Left, {}, 3},
        {1, Qt::Key_Up, Qt::ShiftModifier, 8},
        {8, Qt::Key_Down, Qt::ControlModifier, 1},
        {8, Qt::Key_Right, Qt::KeypadModifier, 1},
    };
    for (const Case& c : cases) {
        LevelButton(c.from)->setFocus();
        QTest::keyClick(Surface(), c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), LevelButton(c.to))
            << c.from << " " << c.key << " " << c.modifiers;
        for (const platform::Event& event : PendingEvents())
            EXPECT_NE(event.code, EventCode::GadgetEvent) << c.from << " " << c.key;
    }
    EXPECT_TRUE(LevelButton(1)->isChecked()) << "the selection stays where it was";
}

// Asking whether input waits takes in what the window system has meanwhile, without taking a
// message; the pointer's moves and a key's release are no input.
TEST_F(QtPlatform, InputWaitingTakesInWhatArrivedAndTakesNothing) {
    EXPECT_FALSE(platform::InputWaiting());
    QTest::mouseMove(Surface(), Inner(250, 30));
    QTest::mouseMove(Surface(), Inner(260, 30));
    EXPECT_FALSE(platform::InputWaiting()) << "the pointer moved";
    QTest::keyClick(Surface(), Qt::Key_A);
    EXPECT_TRUE(platform::InputWaiting());
    EXPECT_TRUE(platform::InputWaiting()) << "asking took the message";
    Codes taken;
    while (platform::qt::MessageWaiting()) taken.push_back(platform::WaitEvent().code);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), EventCode::KeyUp);
    EXPECT_NE(std::find(taken.begin(), taken.end(), EventCode::KeyDown), taken.end());
    EXPECT_FALSE(platform::InputWaiting());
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
        {Qt::Key_S, {}, {key(ScreenKey::Status), up}},
        {Qt::Key_S, Qt::ShiftModifier, {down, down, up, up}},
        {Qt::Key_A, {}, {down, up}},
        {Qt::Key_Space, Qt::ShiftModifier, {down, down, up, up}},
    };
    for (const Case& c : cases) {
        QTest::keyClick(Surface(), c.key, c.modifiers);
        EXPECT_EQ(PendingEvents(), c.messages) << c.key;
    }
    LevelButton(3)->setFocus();
    QTest::keyClick(Surface(), Qt::Key_Left);
    const Codes elsewhere = PendingMessages();
    ASSERT_FALSE(elsewhere.empty());
    EXPECT_EQ(elsewhere.front(), EventCode::KeyDown);
}

}  // namespace
}  // namespace qt_test
