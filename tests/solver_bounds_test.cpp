// The lower bound never exceeds the true distance to the win, and counts what it claims to.
#include "game/solver_bounds.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "game/solver_predecessors.h"
#include "tests/solver_boards.h"

namespace {

using game::SolverBoard;

struct BoardHasher {
    std::size_t operator()(const SolverBoard& board) const { return game::BoardHash(board); }
};

// Every board within `radius` clicks of the win with its exact distance, breadth first backwards.
std::unordered_map<SolverBoard, int, BoardHasher> NearTheWin(int level, int radius) {
    std::unordered_map<SolverBoard, int, BoardHasher> distance{{SolverBoard{}, 0}};
    std::vector<SolverBoard> frontier{SolverBoard{}};
    for (int step = 1; step <= radius; ++step) {
        std::vector<SolverBoard> next;
        for (const SolverBoard& board : frontier) {
            game::ForEachPredecessor(board, level, [&](const SolverBoard& before, int) {
                if (distance.emplace(before, step).second) next.push_back(before);
            });
        }
        frontier.swap(next);
    }
    return distance;
}

TEST(LowerBound, NeverExceedsTheExactDistance) {
    for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
        for (const auto& [board, distance] : NearTheWin(level, 3)) {
            ASSERT_LE(game::LowerBound(board, level), distance) << "level " << level;
        }
    }
}

struct BoundCase {
    const char* what;
    std::vector<std::string> rows;
    int level;
    int bound;
};

class LowerBoundCases : public ::testing::TestWithParam<BoundCase> {};

TEST_P(LowerBoundCases, CountsTurnsEndsAndCircles) {
    const BoundCase& c = GetParam();
    EXPECT_EQ(game::LowerBound(solver_test::BoardFrom(c.rows), c.level), c.bound) << c.what;
}

const std::vector<std::string> AllUp(6, "UUUUUU");

INSTANTIATE_TEST_SUITE_P(
    Boards, LowerBoundCases,
    ::testing::Values(
        BoundCase{"won", std::vector<std::string>(6, "DDDDDD"), 8, 0},
        // All up: 72 turns, 9 clicks at level 8; but each cell of the bottom row turns to down
        // and each of the right column to right once, each such turn ending its click: 12.
        BoundCase{"all up, level 8", AllUp, 8, 12}, BoundCase{"all up, level 2", AllUp, 2, 36},
        BoundCase{"all up, level 1", AllUp, 1, 72},
        // One cell right of the top corner: its neighbours point down for good, so one of them
        // turns a full circle first: 1 + 4 turns at level 1.
        BoundCase{
            "starved corner", {"RDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD"}, 1, 5},
        // Two starved cells of the top row two apart can share the circle of the cell between.
        BoundCase{
            "starved pair", {"RDRDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD"}, 1, 6},
        // Three apart they cannot.
        BoundCase{
            "starved apart", {"RDDRDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD"}, 1, 10},
        // A cell below a solved one is never starved: the one above points at it.
        BoundCase{
            "fed from above", {"DDDDDD", "RDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD"}, 1, 1},
        // The right column pointing left at level 8: each cell's turn to right points off the
        // board, as do the top one's turn to up and the bottom one's to down: 8 ends.
        BoundCase{"right column left",
                  {"DDDDDL", "DDDDDL", "DDDDDL", "DDDDDL", "DDDDDL", "DDDDDL"},
                  8,
                  8},
        // The top row pointing left: six turns to up off the top, one to right off the side.
        BoundCase{
            "top row left", {"LLLLLL", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD"}, 8, 7}));

TEST(GuideScore, CountsTheShapeOfTheBoard) {
    // All up: every cell's remaining turns go right then down; nothing goes into a solved cell,
    // so only the 12 forced ends count, besides the turns.
    const game::BoardShape up = game::ShapeOf(solver_test::BoardFrom(AllUp));
    EXPECT_EQ(up.turns, 72);
    EXPECT_EQ(up.forced_ends, 12);
    EXPECT_EQ(up.surplus_exits, 0);
    EXPECT_EQ(up.starved, 0);
    // One cell right, in the middle: its turn leads down into a solved cell.
    const game::BoardShape one = game::ShapeOf(
        solver_test::BoardFrom({"DDDDDD", "DDDDDD", "DDRDDD", "DDDDDD", "DDDDDD", "DDDDDD"}));
    EXPECT_EQ(one.surplus_exits, 1);
    EXPECT_EQ(one.forced_ends, 0);
    // One cell up in the middle: right into one solved cell, then down into another.
    const game::BoardShape two = game::ShapeOf(
        solver_test::BoardFrom({"DDDDDD", "DDDDDD", "DDUDDD", "DDDDDD", "DDDDDD", "DDDDDD"}));
    EXPECT_EQ(two.surplus_exits, 2);
    const game::GuideWeights weights{1, 1, 1, 0};
    EXPECT_EQ(game::GuideScore(solver_test::BoardFrom(AllUp), 8, weights), 8 * 12 + 72);
}

}  // namespace
