// The words screen readers get for the board's cells and for what is drawn over them.
#include <gtest/gtest.h>

#include "display/cell_drawing.h"
#include "display/cell_words.h"
#include "display/game_words.h"
#include "display/overlays.h"
#include "game/game.h"
#include "shell/ids.h"
#include "shell/play_turn.h"
#include "tests/test_support.h"

namespace {

using platform::fake::ScriptedEvent;
using platform::fake::State;

// Checks the screen reader words at two levels: some tests call the word builders directly with
// angles and grids, the others draw, play or run the game and read the areas and overlay text
// recorded by the fake platform. Grids are indexed [column][row] from 0, while the words give the
// row first and count from 1, so cell (2, 4) is "Row 5, column 3". The base fixture resets
// platform and game before each test; a test that runs the game twice repeats that reset itself.
class ScreenWords : public tumblet_test::FakePlatformTest {
  protected:
    // The name of the area at (column, row) of the board, or "(none)" without one.
    static std::string NameAt(int column, int row) {
        // Place and size must both match, so an area larger or smaller than one 32-pixel cell
        // counts as absent.
        for (const auto& area : State().screen_areas) {
            if (area.x == 32 * column && area.y == 32 * row && area.width == 32 &&
                area.height == 32) {
                return area.name;
            }
        }
        return "(none)";
    }
};

TEST_F(ScreenWords, ACellIsNamedByRowColumnDirectionAndColour) {
    struct Case {
        int column, row, angle;
        const char* name;
    };
    // An angle between two quarters is rounded down: 170 / 90 gives 1, so the arrow reads right.
    // It stays red, since green goes with 180.
    const Case cases[] = {
        {2, 4, 90, "Row 5, column 3: arrow right, red"},
        {0, 0, 0, "Row 1, column 1: arrow up, red"},
        {5, 5, 180, "Row 6, column 6: arrow down, green"},
        {5, 0, 270, "Row 1, column 6: arrow left, red"},
        // A frame of a turn reads as the quarter it leaves, red as it is drawn.
        {1, 1, 170, "Row 2, column 2: arrow right, red"},
        {1, 1, 350, "Row 2, column 2: arrow left, red"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(display::CellName(c.column, c.row, c.angle), c.name) << c.angle;
    }
}

// A move's words follow its turns in the order they happened, each with the arrow it left; a
// cell the chain comes back to is told at each of its turns, so a cell turned round to its own
// arrow is told too.
TEST_F(ScreenWords, AMoveIsToldByItsNumberItsTurnsInChainOrderAndTheWin) {
    struct Case {
        const char* what;
        std::vector<game::QuarterTurn> turns;
        int move;
        bool won;
        const char* words;
    };
    const Case cases[] = {
        {"no turn", {}, 7, false, "Move 7, no cell turned."},
        {"one turn and the win",
         {{4, 1, 90, 180}},
         13,
         true,
         "Move 13, 1 cell turned: Row 2, column 5: arrow down, green. You have won!"},
        {"up the board, the lower cell first",
         {{0, 3, 180, 270}, {4, 1, 90, 180}},
         12,
         false,
         "Move 12, 2 cells turned: Row 4, column 1: arrow left, red; "
         "Row 2, column 5: arrow down, green."},
        {"back into the first cell",
         {{1, 0, 180, 270}, {0, 0, 90, 180}, {1, 0, 270, 0}},
         2,
         false,
         "Move 2, 3 turns of 2 cells: Row 1, column 2: arrow left, red; "
         "Row 1, column 1: arrow down, green; Row 1, column 2 again: arrow up, red."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(display::TurnWords(c.turns, c.move, c.won), c.words) << c.what;
    }
}

// An undo or a redo jumps from one board to the other, so only the cells that differ between
// them are told, row by row, with the arrows they show now; the win comes back with a redo.
TEST_F(ScreenWords, AStepThroughTheHistoryIsToldByTheCellsItChanged) {
    using tumblet_test::BoardFrom;
    using tumblet_test::DefaultRows;
    using tumblet_test::With;
    const game::CellGrid start = BoardFrom(DefaultRows);
    // (4,1) is told before (1,3), the row above first, whatever order the chain turned them in.
    const game::CellGrid two = BoardFrom(With(With(DefaultRows, 1, 3, 'L'), 4, 1, 'D'));
    EXPECT_EQ(display::UndoWords(4, two, start),
              "Undone: move 4, 2 cells changed: Row 2, column 5: arrow up, red; "
              "Row 4, column 2: arrow up, red.");
    EXPECT_EQ(display::RedoWords(4, start, two, false),
              "Redone: move 4, 2 cells changed: Row 2, column 5: arrow down, green; "
              "Row 4, column 2: arrow left, red.");
    // A move that turned nothing, or turned a cell round to its own arrow, changed no cell.
    EXPECT_EQ(display::UndoWords(1, start, start), "Undone: move 1, no cell changed.");
    const game::CellGrid won = BoardFrom(tumblet_test::AllDownRows);
    EXPECT_EQ(
        display::RedoWords(9, BoardFrom(With(tumblet_test::AllDownRows, 5, 5, 'R')), won, true),
        "Redone: move 9, 1 cell changed: Row 6, column 6: arrow down, green. You have won!");
}

// Moves told together give the count they end at and each cell once, where it first turned,
// with the arrow it was left at; one move alone is told as ever.
TEST_F(ScreenWords, MovesToldTogetherNameTheirRangeAndEachCellOnceAsItIsNow) {
    using display::MoveNews;
    struct Case {
        const char* what;
        std::vector<MoveNews> moves;
        const char* words;
    };
    const Case cases[] = {
        {"one move alone", {{9, {{4, 1, 90, 180}}, true}}, nullptr},
        {"one cell turned round at every move",
         {{3, {{0, 0, 90, 180}}, false},
          {4, {{0, 0, 180, 270}}, false},
          {5, {{0, 0, 270, 0}}, false}},
         "Moves 3 to 5, 3 turns of 1 cell: Row 1, column 1: arrow up, red."},
        {"a cell each time",
         {{7, {{1, 0, 0, 90}}, false}, {8, {{2, 0, 0, 90}, {2, 1, 90, 180}}, false}},
         "Moves 7 to 8, 3 cells turned: Row 1, column 2: arrow right, red; "
         "Row 1, column 3: arrow right, red; Row 2, column 3: arrow down, green."},
        {"a cell turned first and last keeps its first place and its last arrow",
         {{1, {{0, 0, 0, 90}}, false}, {2, {{1, 1, 0, 90}}, false}, {3, {{0, 0, 90, 180}}, false}},
         "Moves 1 to 3, 3 turns of 2 cells: Row 1, column 1: arrow down, green; "
         "Row 2, column 2: arrow right, red."},
        {"nothing turned",
         {{4, {}, false}, {5, {}, false}, {6, {}, false}},
         "Moves 4 to 6, no cell turned."},
        {"the last move wins",
         {{11, {}, false}, {12, {{5, 5, 90, 180}}, true}},
         "Moves 11 to 12, 1 cell turned: Row 6, column 6: arrow down, green. You have won!"},
    };
    for (const Case& c : cases) {
        const std::string expected =
            c.words ? c.words
                    : display::TurnWords(c.moves[0].turns, c.moves[0].move_count, c.moves[0].won);
        EXPECT_EQ(display::MovesWords(c.moves), expected) << c.what;
    }
}

TEST_F(ScreenWords, TheGameIsToldByItsBoardLevelCountAndGoal) {
    game::Game fresh = game::NewGame(1, 3);  // Border: 20 cells down
    EXPECT_EQ(display::StatusWords(fresh), "Border, level 3, 0 moves, 20 of 36 arrows down.");
    EXPECT_EQ(display::NewGameWords(fresh), "New game: Border, level 3.");
    EXPECT_EQ(display::ScreenStatusWords(fresh),
              "Border, level 3, 0 moves, 20 of 36 arrows down. Turn every arrow down to win.");
    game::Game played = game::NewGame(11, 8);
    played.move_count = 1;
    played.board[3][2] = game::AngleLeft;  // one of row 2's cells, down before
    played.board[6][6] = game::AngleDown;  // no played cell: not counted
    EXPECT_EQ(display::StatusWords(played),
              "Lines horizontal II, level 8, 1 move, 17 of 36 arrows down.");
    game::Game won = game::NewGame(0, 1);
    won.board = tumblet_test::BoardFrom(tumblet_test::AllDownRows);
    won.move_count = 40;
    won.game_won = true;
    // Once it is won the goal is told no more.
    EXPECT_EQ(display::ScreenStatusWords(won),
              "Default, level 1, 40 moves, 36 of 36 arrows down. You have won!");
    EXPECT_NE(display::GoalWords().find("every arrow down to win"), std::string::npos);
}

// Played from the board: (2,2) is turned four times round to the arrow it had, and each of its
// turns is heard.
TEST_F(ScreenWords, ACellTurnedRoundToItsOwnArrowIsHeardAtEachTurn) {
    tumblet_test::RunToClose(session_, {tumblet_test::Gadget(shell::LevelOption(8))});
    session_.game.board =
        tumblet_test::BoardFrom({"UUUUUU", "UUDUUU", "UUUDUU", "UULUUU", "UUUUUU", "UUUUUU"});
    State().announced.clear();
    tumblet_test::RunPasses(session_, {tumblet_test::PressAt(32 * 2 + 16, 32 * 1 + 16)});
    ASSERT_EQ(session_.game.board[2][2], game::AngleUp);
    EXPECT_EQ(State().announced,
              (std::vector<std::string>{
                  "Move 1, 8 turns of 5 cells: Row 3, column 3: arrow right, red; "
                  "Row 3, column 4: arrow left, red; Row 3, column 3 again: arrow down, green; "
                  "Row 4, column 3: arrow up, red; Row 3, column 3 again: arrow left, red; "
                  "Row 3, column 2: arrow right, red; Row 3, column 3 again: arrow up, red; "
                  "Row 2, column 3: arrow left, red."}));
}

TEST_F(ScreenWords, ARedrawNamesThe36CellsWhereTheyLieRowByRowAndDropsTheOverlay) {
    display::ShowAboutBox();
    game::CellGrid board{};
    board[3][1] = 180;
    board[6][0] = 90;  // not played: no area
    display::RedrawBoard(board);
    const auto& areas = State().screen_areas;
    ASSERT_EQ(areas.size(), 36u);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const int column = static_cast<int>(i % 6), row = static_cast<int>(i / 6);
        EXPECT_EQ(areas[i].x, 32 * column);
        EXPECT_EQ(areas[i].y, 32 * row);
        EXPECT_EQ(areas[i].width, 32);
        EXPECT_EQ(areas[i].height, 32);
        EXPECT_EQ(areas[i].name, display::CellName(column, row, board[column][row]));
    }
    EXPECT_EQ(NameAt(3, 1), "Row 2, column 4: arrow down, green");
    EXPECT_EQ(State().overlay_text, "");
}

TEST_F(ScreenWords, AClickRenamesTheTurnedCellsAndAWinSaysSo) {
    game::Game played = game::NewGame(0, 1);
    played.board =
        tumblet_test::BoardFrom(tumblet_test::With(tumblet_test::AllDownRows, 1, 1, 'R'));
    display::RedrawBoard(played.board);
    EXPECT_EQ(NameAt(1, 1), "Row 2, column 2: arrow right, red");
    ASSERT_TRUE(shell::PlayTurn(played, 1, 0).game.game_won);  // turns (1, 1) down: solved
    EXPECT_EQ(State().screen_areas.size(), 36u);
    EXPECT_EQ(NameAt(1, 1), "Row 2, column 2: arrow down, green");
    EXPECT_EQ(State().overlay_text, "You have won!");
}

TEST_F(ScreenWords, TheAboutBoxIsReadWhileItShowsAndGoesWithThePressThatClearsIt) {
    const ScriptedEvent about = tumblet_test::Menu(shell::AboutItem);
    tumblet_test::RunToClose(session_, {about});
    EXPECT_EQ(State().overlay_text, "Tumblet\nVersion 0.6a\nNorvik");
    EXPECT_EQ(State().screen_areas.size(), 36u);

    Fresh();
    tumblet_test::RunToClose(session_, {about, tumblet_test::PressAt(40, 40)});
    EXPECT_EQ(State().overlay_text, "");
    EXPECT_EQ(NameAt(1, 0), "Row 1, column 2: arrow up, red") << "the press played no turn";
}

}  // namespace
