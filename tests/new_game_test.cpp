// A new game deals exactly the chosen layout onto a clean board.
#include "game/new_game.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/layouts.h"
#include "tests/test_support.h"

namespace {

using tumblet_test::BoardPicture;

// Starts a new game over leftover state and checks what it resets, what it keeps and what it
// draws. Each LayoutCase pairs an id with the board, name and solved count expected for it. The
// single parameterized test runs once per case, so covering a further layout takes just another
// entry in the list at the end.
struct LayoutCase {
    int layout_id;
    const char* name;
    int solved;
    std::vector<std::string> rows;  // D solved, U not
};

// FakePlatformTest brings the fake whose calls are counted below, and WithParamInterface brings
// GetParam().
class NewGameLayouts : public tumblet_test::FakePlatformTest,
                       public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(NewGameLayouts, DealsTheLayoutAndClearsTheRest) {
    const LayoutCase& c = GetParam();
    game::Board[6][6] = 90;  // leftovers of an earlier game must not survive
    game::Board[3][3] = 270;
    game::MoveCount = 7;
    game::GameWon = 1;
    // The About flag and the level start nonzero so that a reset to 0 would show up in the checks
    // below.
    game::AboutShown = 1;
    game::Level = 5;
    game::LayoutId = c.layout_id;

    // NewGame takes no argument: the layout to deal comes from game::LayoutId, so that must be set
    // first.
    game::NewGame();

    EXPECT_EQ(BoardPicture(), c.rows);
    int solved = 0;
    // The grid is 7 by 7 but a deal fills only 6 by 6. Column 6 and row 6 must be 0, and a solved
    // cell left there would also raise the count.
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 7; ++row) {
            if (column == 6 || row == 6) {
                EXPECT_EQ(game::Board[column][row], 0);
            }
            if (game::Board[column][row] == game::SolvedAngle) ++solved;
        }
    }
    EXPECT_EQ(solved, c.solved);
    EXPECT_EQ(game::LayoutName(c.layout_id), c.name);
    EXPECT_EQ(game::MoveCount, 0);
    EXPECT_EQ(game::GameWon, 0);
    EXPECT_EQ(game::AboutShown, 1) << "a new game leaves the About flag alone";
    EXPECT_EQ(game::Level, 5);
    EXPECT_EQ(game::LayoutId, c.layout_id);
    // Drawn, 36 cells, but neither presented nor counted in the panel.
    EXPECT_EQ(platform::fake::CountCalls("DrawSprite"), 36);
    EXPECT_EQ(platform::fake::CountCalls("PresentScreen"), 0);
    EXPECT_EQ(platform::fake::CountCalls("SetControlText"), 0);
}

const std::vector<std::string> AllUp(6, "UUUUUU");

// Rows run top to bottom with one letter per column, so Border has 6 + 6 + 4 * 2 = 20 solved
// cells. Only the four line layouts change when columns and rows are swapped, so they are the
// cases that would expose such a mix-up.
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

}  // namespace
