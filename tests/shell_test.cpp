// Start-up, the event loop's dispatch and common tail, and shutdown, against the fake platform.
#include <gtest/gtest.h>

#include "display/cell_images.h"
#include "platform/screen.h"
#include "shell/board_press.h"
#include "shell/game_shell.h"
#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::fake::CallsNamed;
using platform::fake::CountCalls;
using platform::fake::ScriptedEvent;
using platform::fake::State;
using shell::Cell;
using shell::LevelOption;
using tumblet_test::BoardPicture;
using tumblet_test::FormatCall;
using tumblet_test::Gadget;
using tumblet_test::Menu;
using tumblet_test::PressAt;
using Calls = std::vector<std::string>;

// The fake platform keeps each call as a line of text and FormatCall builds the same text, so the
// tests compare whole calls, name and arguments together, as plain strings.
const std::string Wait = FormatCall("WaitEvent");
const std::string Present = FormatCall("PresentScreen");

std::string MovesText(int move_count) {
    return FormatCall("SetControlText", shell::MovesLabel, std::to_string(move_count));
}

// Run takes session_ through start-up to the close, and the session stays readable and playable
// afterwards. A test can therefore Run({}) to deal the first game, change session_.game by hand,
// then go on with Passes.
class Shell : public tumblet_test::FakePlatformTest {
  protected:
    // The run ends by itself when the scripted events are used up: Run({}) still waits once and
    // then ends the program.
    void Run(const std::vector<ScriptedEvent>& events) {
        exit_code_ = tumblet_test::RunToClose(session_, events);
    }
    // One pass for each event, in the session as it stands.
    void Passes(const std::vector<ScriptedEvent>& events) {
        tumblet_test::RunPasses(session_, events);
    }
    // Calls from the first WaitEvent on.
    Calls LoopCalls() const {
        // This drops the calls of start-up. If the loop was never entered, find gives end() and
        // the result is empty.
        const Calls& calls = State().calls;
        auto first = std::find(calls.begin(), calls.end(), Wait);
        return Calls(first, calls.end());
    }
    // This is a reference into session_, so it shows each later pass without being fetched again.
    // Being const, it leaves tests to make changes through session_.game.
    const game::Game& Game() const { return session_.game; }
    // It starts at a value no test expects, so the 0 of a normal end can only come from a run that
    // returned it.
    int exit_code_ = -1;
};

// The milestones of start-up, each a call made after the one before it. The first game is
// drawn after the images are loaded, and nothing is presented before the first wait.
TEST_F(Shell, StartsUpInOrderAndPresentsNothingBeforeTheFirstPass) {
    Run({});
    const auto style = platform::TitleBarStyle | platform::SystemMenuStyle |
                       platform::MinimiseBoxStyle | platform::VisibleStyle | platform::CentredStyle;
    // The checks below pick out entries 7, 8 and 9 by index (the first image load, the last rotor,
    // the first sprite drawn), so an entry added before them means changing those indices too.
    const Calls milestones = {
        FormatCall("InitPlatform"),
        FormatCall("InitDrawingScreen"),
        FormatCall("InitRotorDrawing"),
        FormatCall("OpenMainWindow", 292, 212, style, "Tumblet v0.6a (Linux)"),
        FormatCall("OpenDrawingScreen", 1, 0, 20, 192, 212),
        FormatCall("CreateMenuBar"),
        FormatCall("AddGroupFrame", shell::MovesFrame, 194, 2, 98, 35, " Moves "),
        FormatCall("LoadSpriteImage", display::ArrowImage, "./arrow.bmp", platform::RotorTexture),
        FormatCall("MakeRotor", display::GreenArrowRotor, display::GreenArrowImage),
        FormatCall("DrawSprite", display::RedBack, 0, 0),
        Wait,
        FormatCall("EndProgram"),
    };
    const Calls& calls = State().calls;
    auto at = calls.begin();
    for (const std::string& milestone : milestones) {
        // Each search starts where the last match was found, so other calls may lie between two
        // milestones but an earlier call cannot satisfy a later one. No two milestones are equal,
        // so one call never counts twice.
        at = std::find(at, calls.end(), milestone);
        // ASSERT leaves the test here, so the searches below can rely on every milestone being
        // among the calls.
        ASSERT_NE(at, calls.end()) << milestone << " missing, or not after the milestone before";
    }
    const Calls images = CallsNamed({"LoadSpriteImage", "MakeRotor", "DrawSprite"});
    EXPECT_EQ(images.front(), milestones[7]);
    // With only loads, rotors and sprites kept, the first draw must come directly after the last
    // rotor. The loop above has already found both calls, so the + 1 cannot step past the end.
    EXPECT_EQ(std::find(images.begin(), images.end(), milestones[8]) + 1,
              std::find(images.begin(), images.end(), milestones[9]))
        << "nothing is drawn before the last rotor is made";
    EXPECT_EQ(CallsNamed({"PresentScreen", "WaitEvent"}).front(), Wait);
    EXPECT_EQ(calls.back(), FormatCall("EndProgram"));
    EXPECT_EQ(exit_code_, 0);
    EXPECT_EQ(Game(), game::NewGame(0, 1)) << "the Default board at level 1, no moves";
    EXPECT_EQ(session_.box, shell::Box::None);
    EXPECT_EQ(session_.cursor, (Cell{0, 0}));
}

// Whatever the session held before, start-up begins the run from the starting values.
TEST_F(Shell, StartUpDealsAfreshWhateverTheSessionHeld) {
    // Each value set here differs from its starting value, so one that survived start-up would
    // show in the checks below.
    session_.game = game::NewGame(4, 6);
    session_.game.move_count = 9;
    session_.game.game_won = true;
    session_.box = shell::Box::About;
    session_.cursor = {3, 3};
    Run({PressAt(40, 40)});
    // A count left at 9 would now read 10, and a box or a win left standing would have kept the
    // press from counting.
    EXPECT_EQ(Game().move_count, 1) << "neither the About box nor a win holds the press back";
    EXPECT_EQ(Game().layout_id, 0);
    EXPECT_EQ(Game().level, 1);
    // The press fell in cell (1, 1), so this also shows that a pointer press does not move the
    // session's cursor.
    EXPECT_EQ(session_.cursor, (Cell{0, 0}));
}

TEST_F(Shell, WithoutAMenuBarStartUpGoesOnSilently) {
    // A result of 0 stands for a menu bar that could not be made. Items and shortcuts are then
    // skipped, while the panel's radio buttons are still added.
    State().create_menu_bar_result = 0;
    Run({PressAt(40, 40)});
    EXPECT_EQ(CountCalls("ShowMessageBox"), 0);
    EXPECT_EQ(CountCalls("AddMenuItem"), 0);
    EXPECT_EQ(CountCalls("AddShortcut"), 0);
    EXPECT_EQ(CountCalls("AddRadioButton"), 8);
    EXPECT_EQ(Game().move_count, 1) << "the game is still played";
}

TEST_F(Shell, EachStartUpFailureShowsItsErrorAndEnds) {
    struct Case {
        int drawing, rotor, screen;
        platform::WindowHandle window;
        const char* text;
        bool window_opened;
    };
    // Each row makes one step fail with a 0. The first two fail before the window is tried.
    // window_opened means that OpenMainWindow was called, not that it worked: in the last row it
    // returns 0 and is still counted.
    const Case cases[] = {
        {0, 1, 1, 1, "Can't open DirectX 7 or later", false},
        {1, 0, 1, 1, "Can't open DirectX 7 (3D) or later", false},
        {1, 1, 0, 1, "Can't open Screen", true},
        {1, 1, 1, 0, "Can't open Screen", true},
    };
    for (const Case& c : cases) {
        // Fresh() must come before the results are set. It also clears the recorded calls, so the
        // counts below belong to one case alone.
        Fresh();
        State().init_drawing_result = c.drawing;
        State().init_rotor_result = c.rotor;
        State().open_screen_result = c.screen;
        State().open_window_result = c.window;
        // Without this reset, the 0 of the case before would hide a run that returned nothing new.
        exit_code_ = -1;
        // The menu event is there to be left unread: a failed start-up must end before the first
        // wait.
        Run({Menu(shell::NewItem)});
        EXPECT_EQ(CallsNamed({"ShowMessageBox"}),
                  Calls{FormatCall("ShowMessageBox", "Error", c.text)});
        EXPECT_EQ(State().calls.back(), FormatCall("EndProgram"));
        EXPECT_EQ(CountCalls("OpenMainWindow"), c.window_opened ? 1 : 0) << c.text;
        EXPECT_EQ(CountCalls("WaitEvent"), 0);
        // A failed start-up also returns 0, so the message box is what tells it from a normal end.
        EXPECT_EQ(exit_code_, 0);
    }
}

// The one mapping from a point of the inner area to a cell, for the pointer and a reader.
TEST_F(Shell, APointMapsToTheCellUnderItOrToNone) {
    struct Case {
        int x, y;
        std::optional<Cell> cell;
    };
    // Cells are 32 pixels wide and high: (191, 100) gives column 191 / 32 = 5 and row 100 / 32 =
    // 3. Row 6 lies below the board and ends at y = 212, the last y accepted. Negative points need
    // their own refusal, because -1 / 32 is 0 in C++ and would land in the first column or row.
    const Case cases[] = {
        {0, 0, Cell{0, 0}},     {31, 31, Cell{0, 0}},     {32, 32, Cell{1, 1}},
        {191, 100, Cell{5, 3}}, {100, 191, Cell{3, 5}},   {100, 192, Cell{3, 6}},
        {0, 212, Cell{0, 6}},   {192, 100, std::nullopt}, {250, 70, std::nullopt},
        {-1, -1, std::nullopt}, {-1, 40, std::nullopt},   {40, -1, std::nullopt},
        {0, 213, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Cell> cell = shell::CellAtPoint(c.x, c.y);
        EXPECT_EQ(cell.has_value(), c.cell.has_value()) << c.x << "," << c.y;
        // Both sides are checked before either is read, since a mismatch reported above does not
        // stop the test and reading an empty optional is undefined.
        if (cell && c.cell) {
            EXPECT_EQ(*cell, *c.cell)
                << c.x << "," << c.y << " gave " << cell->column << "," << cell->row;
        }
    }
}

TEST_F(Shell, APressPlaysTheCellUnderTheCursorSampledAsThePassBegan) {
    using tumblet_test::DefaultRows;
    using tumblet_test::With;
    struct Case {
        int x, y;
        int moves;                 // 1 when the press is played
        tumblet_test::Rows board;  // after the press, on the Default board at level 1
    };
    // The pressed arrow turns the cell it points at, not itself: (191, 100) is cell (5, 3), which
    // points up, so (5, 2) goes from up to right. The move count is checked apart from the board
    // because the first press counts as a move and changes nothing.
    const Case cases[] = {
        {0, 0, 1, DefaultRows},  // row 0 points off the board: a move, but no turn
        {191, 100, 1, With(DefaultRows, 5, 2, 'R')},
        {100, 191, 1, With(DefaultRows, 3, 4, 'R')},
        {70, 200, 1, With(DefaultRows, 2, 5, 'R')},  // row 6, below the board, points up
        {192, 100, 0, DefaultRows},
        {250, 70, 0, DefaultRows},
        {-1, -1, 0, DefaultRows},
        {40, -1, 0, DefaultRows},  // a y off the area is no cell, whatever the x
    };
    for (const Case& c : cases) {
        Fresh();
        Run({PressAt(c.x, c.y)});
        EXPECT_EQ(Game().move_count, c.moves) << c.x << "," << c.y;
        EXPECT_EQ(BoardPicture(Game().board), c.board) << c.x << "," << c.y;
    }
}

TEST_F(Shell, EveryPassEndsWithTheMoveCountAndAPresent) {
    // None of these events is a single left press, so each pass should consist of the wait and the
    // common tail and nothing else.
    Run({tumblet_test::Plain(platform::EventCode::PointerMove, 10, 10),
         tumblet_test::Plain(platform::EventCode::LeftButtonDoubleClick, 10, 40),
         tumblet_test::Plain(platform::EventCode::LeftButtonUp, 10, 40),
         tumblet_test::Plain(platform::EventCode::OtherMessage, 10, 40)});
    const Calls loop = LoopCalls();
    const Calls tail{Wait, MovesText(0), Present};
    for (int pass = 0; pass < 4; ++pass) {
        // Pass n takes calls 3n to 3n + 2, so one extra call in a pass would shift the later
        // groups and fail them as well.
        EXPECT_EQ(Calls(loop.begin() + 3 * pass, loop.begin() + 3 * pass + 3), tail) << pass;
    }
    EXPECT_EQ(Game().move_count, 0) << "a double click's second press plays nothing";
}

// An idle pass presents before it sleeps and still runs the common tail, which is why two presents
// are expected for one wait.
TEST_F(Shell, NoEventPresentsAndSleeps) {
    Run({tumblet_test::Plain(platform::EventCode::NoEvent)});
    const Calls loop = LoopCalls();
    EXPECT_EQ(
        Calls(loop.begin(), loop.begin() + 5),
        (Calls{Wait, Present, FormatCall("SleepMs", shell::IdleSleepMs), MovesText(0), Present}));
}

// A new game is drawn into the back buffer, and only the common tail shows it and its count.
TEST_F(Shell, ANewGameIsDrawnAndShownByTheCommonTailAlone) {
    // A move is played first so that the count of 0 written after the first item can only come
    // from the new deal.
    Run({PressAt(40, 40)});
    ASSERT_EQ(Game().move_count, 1);
    for (const int item : {shell::NewItem, shell::LayoutItem(2)}) {
        State().calls.clear();
        Passes({Menu(item)});
        const Calls calls = State().calls;
        ASSERT_FALSE(calls.empty()) << item;
        // The 6 by 6 board has 36 cells, so this count stands for one full drawing and no second
        // one.
        EXPECT_EQ(CountCalls("DrawSprite"), 36) << item;
        EXPECT_EQ(CallsNamed({"SetControlText", "PresentScreen"}), (Calls{MovesText(0), Present}))
            << item;
        EXPECT_EQ(calls.back(), Present) << item;
    }
}

// The passes share one session and build on each other: the level chosen first must outlast the
// later deals, and each press makes a count and a board that a new deal has to undo.
TEST_F(Shell, MenuAndPanelEventsDispatchByTheirIds) {
    Run({});
    Passes({Gadget(LevelOption(5))});
    EXPECT_EQ(Game().level, 5);
    Passes({PressAt(40, 40)});
    EXPECT_EQ(Game().move_count, 1);
    Passes({Menu(shell::LayoutItem(3))});  // Circle
    EXPECT_EQ(Game().layout_id, 3);
    EXPECT_EQ(Game().move_count, 0) << "a board item deals a new game";
    EXPECT_EQ(State().checked_items[shell::LayoutItem(3)], true);
    EXPECT_EQ(State().checked_items[shell::LayoutItem(0)], false);
    // A deal depends only on layout and level here, so this picture can be compared with the later
    // deal of the same board.
    const auto circle = BoardPicture(Game().board);
    Passes({PressAt(40, 40)});
    const auto played = BoardPicture(Game().board);
    ASSERT_EQ(Game().move_count, 1);
    ASSERT_NE(played, circle) << "the press turns cells, so that a new game shows";
    Passes({Menu(99)});
    EXPECT_EQ(Game().move_count, 1) << "an unknown item changes nothing";
    EXPECT_EQ(BoardPicture(Game().board), played);
    // The frame is not a level button, so it deals again with the layout and level the game
    // already has.
    Passes({Gadget(shell::MovesFrame)});
    EXPECT_EQ(Game().move_count, 0) << "any panel control deals a new game";
    EXPECT_EQ(BoardPicture(Game().board), circle);
    EXPECT_EQ(Game().level, 5);
    EXPECT_EQ(Game().layout_id, 3);
}

TEST_F(Shell, NewAndABoardItemDealAfreshAtTheLevelChosenBefore) {
    for (const int item : {shell::NewItem, shell::LayoutItem(3)}) {
        Fresh();
        // The press makes the count 1 before the item is chosen, so a count of 0 afterwards shows
        // that the item really dealt.
        Run({Gadget(LevelOption(3)), PressAt(40, 100), Menu(item)});
        EXPECT_EQ(Game().move_count, 0) << item;
        EXPECT_EQ(Game().level, 3) << "only a level button sets the level; item " << item;
    }
}

TEST_F(Shell, TheLevelButtonAlreadySelectedDealsAFreshGameAtThatLevel) {
    Run({Gadget(LevelOption(3))});
    const auto fresh = BoardPicture(Game().board);
    Passes({PressAt(40, 100)});
    ASSERT_EQ(Game().move_count, 1);
    // If the press had turned nothing, the board comparison at the end would pass even without a
    // new deal.
    ASSERT_NE(BoardPicture(Game().board), fresh);
    Passes({Gadget(LevelOption(3))});
    EXPECT_EQ(Game().move_count, 0);
    EXPECT_EQ(BoardPicture(Game().board), fresh);
    EXPECT_EQ(Game().level, 3);
}

TEST_F(Shell, TheAboutBoxSwallowsTheNextPressEvenAfterANewGame) {
    // The new game leaves the box state standing, so the first press is spent on clearing it and
    // the second one counts.
    Run({Menu(shell::AboutItem), Menu(shell::NewItem), PressAt(40, 40), PressAt(40, 40)});
    EXPECT_EQ(Game().move_count, 1) << "only the second press plays";
    EXPECT_EQ(session_.box, shell::Box::None);
    EXPECT_EQ(CountCalls("FillBox"), 2);
}

// The press that clears the About box does so wherever it fell, the side panel too, and
// only redraws and presents.
TEST_F(Shell, APressAnywhereOnlyClearsTheAboutBox) {
    // The three presses fall on the side panel, outside the area, and on cell (1, 1), which would
    // play a move if no box were showing.
    for (const ScriptedEvent& press : {PressAt(250, 70), PressAt(-1, -1), PressAt(40, 40)}) {
        Fresh();
        Run({Menu(shell::AboutItem)});
        ASSERT_EQ(session_.box, shell::Box::About);
        State().calls.clear();
        Passes({press});
        EXPECT_EQ(session_.box, shell::Box::None);
        EXPECT_EQ(Game().move_count, 0);
        EXPECT_EQ(CountCalls("DrawSprite"), 36);
        EXPECT_EQ(CallsNamed({"PresentScreen"}).size(), 2u) << "its own and the common tail's";
    }
}

TEST_F(Shell, AfterAWinPressesOnTheBoardDoNothingUntilANewGame) {
    Run({});
    // One move short of the win: every cell down but (0,1), which points right.
    session_.game.board =
        tumblet_test::BoardFrom(tumblet_test::With(tumblet_test::AllDownRows, 0, 1, 'R'));
    Passes({PressAt(10, 10)});  // (0,0) turns (0,1): won
    EXPECT_TRUE(Game().game_won);
    EXPECT_EQ(Game().move_count, 1);
    // The calls have not been cleared since start-up, so this also shows that no text was drawn
    // before the win.
    EXPECT_EQ(CountCalls("DrawTextString"), 1) << "the win is announced once";
    // These fall in cells (0, 0) and (3, 4), both on the board, so it is the win that holds them
    // back and not their position.
    Passes({PressAt(10, 10), PressAt(100, 150)});
    EXPECT_EQ(Game().move_count, 1);
    EXPECT_EQ(Game().board[0][0], game::SolvedAngle);
    Passes({Gadget(LevelOption(1))});
    EXPECT_FALSE(Game().game_won);
    EXPECT_EQ(Game().move_count, 0);
    Passes({PressAt(10, 10)});
    EXPECT_EQ(Game().move_count, 1) << "a new game plays again";
}

TEST_F(Shell, QuitAndCloseEndAtOnceWithoutTheCommonTail) {
    for (const ScriptedEvent& way_out :
         {Menu(shell::QuitItem), tumblet_test::Plain(platform::EventCode::CloseEvent)}) {
        Fresh();
        exit_code_ = -1;
        // The menu event after the way out must stay unread; a second wait in the calls would show
        // that the loop went round again.
        Run({way_out, Menu(shell::NewItem)});
        EXPECT_EQ(LoopCalls(), (Calls{Wait, FormatCall("EndProgram")}));
        EXPECT_EQ(exit_code_, 0);
    }
}

}  // namespace
