// The rules on the game value alone, with no platform linked: a new game, a click, the win.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/layouts.h"
#include "game/turn_rules.h"
#include "tests/board_rows.h"
#include "tests/chain_cases.h"

namespace {

using tumblet_test::BoardFrom;
using tumblet_test::BoardPicture;
using tumblet_test::ChainCase;
using tumblet_test::Rows;

// The 13 cells of column 6 and row 6 are never played, so they hold 0 whatever happened.
void ExpectUnplayedCellsZero(const game::CellGrid& board) {
    for (int i = 0; i < game::GridSide; ++i) {
        EXPECT_EQ(board[game::BoardSide][i], 0) << "column 6, row " << i;
        EXPECT_EQ(board[i][game::BoardSide], 0) << "row 6, column " << i;
    }
}

struct LayoutCase {
    int layout_id;
    const char* name;
    int solved;
    Rows rows;  // D solved, U not
};

class NewGameLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(NewGameLayouts, DealsTheLayoutAtTheLevelWithNoMovesAndNoWin) {
    const LayoutCase& c = GetParam();
    const game::Game fresh = game::NewGame(c.layout_id, 5);
    EXPECT_EQ(BoardPicture(fresh.board), c.rows);
    int solved = 0;
    for (const auto& column : fresh.board) {
        for (const int angle : column) solved += angle == game::SolvedAngle ? 1 : 0;
    }
    EXPECT_EQ(solved, c.solved);
    ExpectUnplayedCellsZero(fresh.board);
    EXPECT_EQ(game::LayoutName(c.layout_id), c.name);
    EXPECT_EQ(fresh.layout_id, c.layout_id);
    EXPECT_EQ(fresh.level, 5);
    EXPECT_EQ(fresh.move_count, 0);
    EXPECT_FALSE(fresh.game_won);
}

const Rows AllUp = tumblet_test::DefaultRows;

INSTANTIATE_TEST_SUITE_P(
    AllTwelve, NewGameLayouts,
    ::testing::Values(
        LayoutCase{0, "Default", 0, AllUp},
        LayoutCase{1, "Border", 20, {"DDDDDD", "DUUUUD", "DUUUUD", "DUUUUD", "DUUUUD", "DDDDDD"}},
        LayoutCase{2, "Point", 4, {"UUUUUU", "UUUUUU", "UUDDUU", "UUDDUU", "UUUUUU", "UUUUUU"}},
        LayoutCase{3, "Circle", 12, {"UUDDUU", "UDUUDU", "DUUUUD", "DUUUUD", "UDUUDU", "UUDDUU"}},
        LayoutCase{4, "Cross", 20, {"UUDDUU", "UUDDUU", "DDDDDD", "DDDDDD", "UUDDUU", "UUDDUU"}},
        LayoutCase{5,
                   "St.Andrew's Cross",
                   12,
                   {"DUUUUD", "UDUUDU", "UUDDUU", "UUDDUU", "UDUUDU", "DUUUUD"}},
        LayoutCase{
            6, "Chess Board I", 18, {"UDUDUD", "DUDUDU", "UDUDUD", "DUDUDU", "UDUDUD", "DUDUDU"}},
        LayoutCase{
            7, "Chess Board II", 18, {"DUDUDU", "UDUDUD", "DUDUDU", "UDUDUD", "DUDUDU", "UDUDUD"}},
        LayoutCase{8,
                   "Lines vertical I",
                   18,
                   {"UDUDUD", "UDUDUD", "UDUDUD", "UDUDUD", "UDUDUD", "UDUDUD"}},
        LayoutCase{9,
                   "Lines vertical II",
                   18,
                   {"DUDUDU", "DUDUDU", "DUDUDU", "DUDUDU", "DUDUDU", "DUDUDU"}},
        LayoutCase{10,
                   "Lines horizontal I",
                   18,
                   {"UUUUUU", "DDDDDD", "UUUUUU", "DDDDDD", "UUUUUU", "DDDDDD"}},
        LayoutCase{11,
                   "Lines horizontal II",
                   18,
                   {"DDDDDD", "UUUUUU", "DDDDDD", "UUUUUU", "DDDDDD", "UUUUUU"}},
        // Ids outside the twelve deal the same board as "Default".
        LayoutCase{12, "", 0, AllUp}, LayoutCase{-1, "", 0, AllUp}));

// The game a run starts with needs no dealing of its own.
TEST(GameValue, TheDefaultGameIsTheDefaultLayoutDealtAtLevel1) {
    EXPECT_EQ(game::Game{}, game::NewGame(0, 1));
}

class Click : public ::testing::TestWithParam<ChainCase> {};

TEST_P(Click, ChainOfTurnsFollowsTheArrows) {
    const ChainCase& c = GetParam();
    EXPECT_EQ(game::ChainOfTurns(BoardFrom(c.start), c.level, c.column, c.row), c.turns);
}

// The click over the whole game value: the turns stored, one move counted however many cells
// turned, the win read off the board it leaves, and the layout and level kept.
TEST_P(Click, ClickCellStoresTheTurnsCountsTheMoveAndTestsTheWin) {
    const ChainCase& c = GetParam();
    game::Game before = game::NewGame(7, c.level);
    before.board = BoardFrom(c.start);
    before.move_count = 4;
    game::CellGrid expected = before.board;
    for (const game::QuarterTurn& turn : c.turns) expected[turn.column][turn.row] = turn.to_angle;

    const game::Move move = game::ClickCell(before, c.column, c.row);

    EXPECT_EQ(move.turns, c.turns);
    EXPECT_EQ(BoardPicture(move.game.board), BoardPicture(expected));
    ExpectUnplayedCellsZero(move.game.board);
    EXPECT_EQ(move.game.move_count, 5) << "every click counts, turning or not";
    EXPECT_EQ(move.game.game_won, c.won);
    EXPECT_EQ(game::AllCellsSolved(move.game.board), c.won);
    EXPECT_EQ(move.game.layout_id, 7);
    EXPECT_EQ(move.game.level, c.level);
}

INSTANTIATE_TEST_SUITE_P(Cases, Click, ::testing::ValuesIn(tumblet_test::ChainCases),
                         tumblet_test::ChainCaseName);

// The win test looks at the 36 played cells only, each of them.
TEST(GameValue, TheWinNeedsEveryPlayedCellDownAndNoOther) {
    game::CellGrid board = BoardFrom(tumblet_test::AllDownRows);
    EXPECT_TRUE(game::AllCellsSolved(board)) << "column 6 and row 6 hold 0, and do not count";
    for (const auto& [column, row] : {std::pair{0, 0}, {5, 0}, {0, 5}, {5, 5}, {3, 2}}) {
        for (const game::CellAngle angle : {game::AngleUp, game::AngleRight, game::AngleLeft}) {
            game::CellGrid one_off = board;
            one_off[column][row] = angle;
            EXPECT_FALSE(game::AllCellsSolved(one_off)) << column << "," << row << " at " << angle;
        }
    }
}

}  // namespace
