// Start-up, the event loop's dispatch and common tail, and shutdown, against the fake platform.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/ids.h"
#include "shell/game_shell.h"
#include "tests/test_support.h"

namespace {

using platform::fake::CallsNamed;
using platform::fake::CountCalls;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using Calls = std::vector<std::string>;

class Shell : public tumblet_test::FakePlatformTest {
  protected:
    void Run(const std::vector<ScriptedEvent>& events) {
        exit_code_ = tumblet_test::RunToClose(events);
    }
    // Calls from the first WaitEvent on.
    Calls LoopCalls() const {
        const Calls& calls = State().calls;
        auto first = std::find(calls.begin(), calls.end(), "WaitEvent()");
        return Calls(first, calls.end());
    }
    int exit_code_ = -1;
};

// The milestones of start-up, each a call made after the one before it. The first game is
// drawn after the images are loaded, and nothing is presented before the first wait.
TEST_F(Shell, StartsUpInOrderAndPresentsNothingBeforeTheFirstPass) {
    Run({});
    const Calls milestones = {
        "InitPlatform()",
        "InitDrawingScreen()",
        "InitRotorDrawing()",
        "OpenMainWindow(292,212,31,\"Tumblet v0.6a (Linux)\")",
        "OpenDrawingScreen(1,0,20,192,212)",
        "CreateMenuBar()",
        "AddGroupFrame(31,194,2,98,35,\" Moves \")",
        "LoadSpriteImage(1,\"./arrow.bmp\",4)",
        "MakeRotor(4,2)",
        "DrawSprite(5,0,0)",
        "WaitEvent()",
        "EndProgram()",
    };
    const Calls& calls = State().calls;
    auto at = calls.begin();
    for (const std::string& milestone : milestones) {
        at = std::find(at, calls.end(), milestone);
        ASSERT_NE(at, calls.end()) << milestone << " missing, or not after the milestone before";
    }
    const Calls images = CallsNamed({"LoadSpriteImage", "MakeRotor", "DrawSprite"});
    EXPECT_EQ(images.front(), milestones[7]);
    EXPECT_EQ(std::find(images.begin(), images.end(), milestones[8]) + 1,
              std::find(images.begin(), images.end(), milestones[9]))
        << "nothing is drawn before the last rotor is made";
    EXPECT_EQ(CallsNamed({"PresentScreen", "WaitEvent"}).front(), "WaitEvent()");
    EXPECT_EQ(calls.back(), "EndProgram()");
    EXPECT_EQ(exit_code_, 0);
    EXPECT_EQ(game::Level, 1);
    EXPECT_EQ(game::LayoutId, 0);
    EXPECT_EQ(game::MoveCount, 0);
}

TEST_F(Shell, WithoutAMenuBarStartUpGoesOnSilently) {
    State().create_menu_bar_result = 0;
    Run({tumblet_test::PressAt(40, 40)});
    EXPECT_EQ(CountCalls("ShowMessageBox"), 0);
    EXPECT_EQ(CountCalls("AddMenuItem"), 0);
    EXPECT_EQ(CountCalls("AddShortcut"), 0);
    EXPECT_EQ(CountCalls("AddRadioButton"), 8);
    EXPECT_EQ(game::MoveCount, 1) << "the game is still played";
}

TEST_F(Shell, EachStartUpFailureShowsItsErrorAndEnds) {
    struct Case {
        int drawing, rotor, screen;
        platform::WindowHandle window;
        const char* text;
        bool window_opened;
    };
    const Case cases[] = {
        {0, 1, 1, 1, "Can't open DirectX 7 or later", false},
        {1, 0, 1, 1, "Can't open DirectX 7 (3D) or later", false},
        {1, 1, 0, 1, "Can't open Screen", true},
        {1, 1, 1, 0, "Can't open Screen", true},
    };
    for (const Case& c : cases) {
        platform::fake::Reset();
        State().init_drawing_result = c.drawing;
        State().init_rotor_result = c.rotor;
        State().open_screen_result = c.screen;
        State().open_window_result = c.window;
        exit_code_ = -1;
        Run({tumblet_test::Menu(11)});
        EXPECT_EQ(CallsNamed({"ShowMessageBox"}),
                  Calls{"ShowMessageBox(\"Error\",\"" + std::string(c.text) + "\")"});
        EXPECT_EQ(State().calls.back(), "EndProgram()");
        EXPECT_EQ(CountCalls("OpenMainWindow"), c.window_opened ? 1 : 0) << c.text;
        EXPECT_EQ(CountCalls("WaitEvent"), 0);
        EXPECT_EQ(exit_code_, 0);
    }
}

TEST_F(Shell, APressPlaysTheCellUnderTheCursorSampledAsThePassBegan) {
    struct Case {
        int x, y;
        int moves;  // 1 when a turn is played
    };
    const Case cases[] = {
        {0, 0, 1}, {191, 100, 1}, {192, 100, 0}, {250, 70, 0}, {-1, -1, 0}, {100, 191, 1},
    };
    for (const Case& c : cases) {
        platform::fake::Reset();
        game::ResetGameState();
        Run({tumblet_test::PressAt(c.x, c.y)});
        EXPECT_EQ(game::MoveCount, c.moves) << c.x << "," << c.y;
    }
    // x 191 is column 5; y 100 is row 3, whose cell above, (5,2), turns.
    platform::fake::Reset();
    Run({tumblet_test::PressAt(191, 100)});
    EXPECT_EQ(game::Board[5][2], 90);
}

TEST_F(Shell, EveryPassEndsWithTheMoveCountAndAPresent) {
    Run({tumblet_test::Plain(platform::EventCode::PointerMove, 10, 10),
         tumblet_test::Plain(platform::EventCode::LeftButtonDoubleClick, 10, 40),
         tumblet_test::Plain(platform::EventCode::LeftButtonUp, 10, 40),
         tumblet_test::Plain(platform::EventCode::OtherMessage, 10, 40)});
    const Calls loop = LoopCalls();
    const Calls tail{"WaitEvent()", "SetControlText(32,\"0\")", "PresentScreen()"};
    for (int pass = 0; pass < 4; ++pass) {
        EXPECT_EQ(Calls(loop.begin() + 3 * pass, loop.begin() + 3 * pass + 3), tail) << pass;
    }
    EXPECT_EQ(game::MoveCount, 0) << "a double click's second press plays nothing";
}

TEST_F(Shell, NoEventPresentsAndSleeps) {
    Run({tumblet_test::Plain(platform::EventCode::NoEvent)});
    const Calls loop = LoopCalls();
    EXPECT_EQ(Calls(loop.begin(), loop.begin() + 5),
              (Calls{"WaitEvent()", "PresentScreen()", "SleepMs(10)", "SetControlText(32,\"0\")",
                     "PresentScreen()"}));
}

TEST_F(Shell, MenuAndPanelEventsDispatchByTheirIds) {
    State().events = {tumblet_test::Gadget(39),  // level 5, new game
                      tumblet_test::PressAt(40, 40),
                      tumblet_test::Menu(20),  // Circle
                      tumblet_test::PressAt(40, 40),
                      tumblet_test::Menu(99),     // unknown: nothing
                      tumblet_test::Gadget(31)};  // a frame: new game, level kept
    shell::RunOnePass();
    EXPECT_EQ(game::Level, 5);
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 1);
    shell::RunOnePass();
    EXPECT_EQ(game::LayoutId, 3);
    EXPECT_EQ(game::MoveCount, 0) << "a board item deals a new game";
    EXPECT_EQ(State().checked_items[20], true);
    EXPECT_EQ(State().checked_items[17], false);
    const auto circle = tumblet_test::BoardPicture();
    shell::RunOnePass();
    const auto played = tumblet_test::BoardPicture();
    ASSERT_EQ(game::MoveCount, 1);
    ASSERT_NE(played, circle) << "the press turns cells, so that a new game shows";
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 1) << "an unknown item changes nothing";
    EXPECT_EQ(tumblet_test::BoardPicture(), played);
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 0) << "any panel control deals a new game";
    EXPECT_EQ(tumblet_test::BoardPicture(), circle);
    EXPECT_EQ(game::Level, 5);
    EXPECT_EQ(game::LayoutId, 3);
}

TEST_F(Shell, NewAndABoardItemDealAfreshAtTheLevelChosenBefore) {
    for (const int item : {game::NewItem, game::FirstLayoutItem + 3}) {
        platform::fake::Reset();
        game::ResetGameState();
        State().events = {tumblet_test::Gadget(game::LevelOptionBase + 3),
                          tumblet_test::PressAt(40, 100), tumblet_test::Menu(item)};
        for (int pass = 0; pass < 3; ++pass) shell::RunOnePass();
        EXPECT_EQ(game::MoveCount, 0) << item;
        EXPECT_EQ(game::Level, 3) << "only a level button sets the level; item " << item;
    }
}

TEST_F(Shell, TheLevelButtonAlreadySelectedDealsAFreshGameAtThatLevel) {
    const int level_3 = game::LevelOptionBase + 3;
    State().events = {tumblet_test::Gadget(level_3), tumblet_test::PressAt(40, 100),
                      tumblet_test::Gadget(level_3)};
    shell::RunOnePass();
    const auto fresh = tumblet_test::BoardPicture();
    shell::RunOnePass();
    ASSERT_EQ(game::MoveCount, 1);
    ASSERT_NE(tumblet_test::BoardPicture(), fresh);
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 0);
    EXPECT_EQ(tumblet_test::BoardPicture(), fresh);
    EXPECT_EQ(game::Level, 3);
}

TEST_F(Shell, TheAboutBoxSwallowsTheNextPressEvenAfterANewGame) {
    Run({tumblet_test::Menu(30), tumblet_test::Menu(11), tumblet_test::PressAt(40, 40),
         tumblet_test::PressAt(40, 40)});
    EXPECT_EQ(game::MoveCount, 1) << "only the second press plays";
    EXPECT_EQ(game::AboutShown, 0);
    EXPECT_EQ(CountCalls("FillBox"), 2);
}

TEST_F(Shell, AfterAWinPressesOnTheBoardDoNothingUntilANewGame) {
    // One move short of the win: every cell down but (0,1), which points right.
    tumblet_test::SetBoard(std::vector<std::string>(6, "DDDDDD"));
    game::Board[0][1] = 90;
    game::Level = 1;
    State().events = {tumblet_test::PressAt(10, 10),    // (0,0) turns (0,1): won
                      tumblet_test::PressAt(10, 10),    // ignored
                      tumblet_test::PressAt(100, 150),  // ignored
                      tumblet_test::Gadget(35), tumblet_test::PressAt(10, 10)};
    shell::RunOnePass();
    EXPECT_EQ(game::GameWon, 1);
    EXPECT_EQ(game::MoveCount, 1);
    EXPECT_EQ(CountCalls("DrawTextString"), 1) << "the win is announced once";
    shell::RunOnePass();
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 1);
    EXPECT_EQ(game::Board[0][0], 180);
    shell::RunOnePass();
    EXPECT_EQ(game::GameWon, 0);
    EXPECT_EQ(game::MoveCount, 0);
    shell::RunOnePass();
    EXPECT_EQ(game::MoveCount, 1) << "a new game plays again";
}

TEST_F(Shell, QuitAndCloseEndAtOnceWithoutTheCommonTail) {
    for (const ScriptedEvent& way_out :
         {tumblet_test::Menu(14), tumblet_test::Plain(platform::EventCode::CloseEvent)}) {
        platform::fake::Reset();
        exit_code_ = -1;
        Run({way_out, tumblet_test::Menu(11)});
        EXPECT_EQ(LoopCalls(), (Calls{"WaitEvent()", "EndProgram()"}));
        EXPECT_EQ(exit_code_, 0);
    }
}

}  // namespace
