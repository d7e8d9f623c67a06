// The solver's board and clicks agree with the rules, and its predecessors undo clicks exactly.
#include "game/solver_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "game/solver_predecessors.h"
#include "game/turn_rules.h"
#include "tests/solver_boards.h"

namespace {

using game::SolverBoard;

// Every played cell of a grid, row 6 and column 6 left out.
std::vector<int> PlayedAngles(const game::RulesGrid& grid) {
    std::vector<int> angles;
    for (int column = 0; column < game::SolverSide; ++column) {
        for (int row = 0; row < game::SolverSide; ++row) angles.push_back(grid[column][row]);
    }
    return angles;
}

TEST(SolverBoard, AnglesBecomeTheTurnsThatBringThemDown) {
    const SolverBoard board =
        solver_test::BoardFrom({"URDLUU", "UUUUUU", "UUUUUU", "UUUUUU", "UUUUUU", "UUUUUD"});
    EXPECT_EQ(board.TurnsLeft(game::CellIndex(0, 0)), 2);  // up: two quarter turns
    EXPECT_EQ(board.TurnsLeft(game::CellIndex(1, 0)), 1);  // right: one
    EXPECT_EQ(board.TurnsLeft(game::CellIndex(2, 0)), 0);  // down: solved
    EXPECT_EQ(board.TurnsLeft(game::CellIndex(3, 0)), 3);  // left: three
    EXPECT_EQ(board.TurnsLeft(game::CellIndex(5, 5)), 0);
    EXPECT_EQ(board.TurnsLeft(game::CellIndex(4, 5)), 2);
    EXPECT_EQ(game::TotalTurnsLeft(board), 2 * 32 + 1 + 0 + 3);
    EXPECT_FALSE(board.Won());
    EXPECT_TRUE(solver_test::BoardFrom(std::vector<std::string>(6, "DDDDDD")).Won());
}

TEST(SolverBoard, GridRoundTripKeepsEveryCellAndLeavesTheUnplayedOnesAtZero) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        const SolverBoard board = solver_test::RandomBoard(random, 0.3);
        const game::RulesGrid grid = game::ToGrid(board);
        EXPECT_EQ(game::FromGrid(grid), board);
        for (int index = 0; index < game::SolverSide + 1; ++index) {
            EXPECT_EQ(grid[game::SolverSide][index], 0);
            EXPECT_EQ(grid[index][game::SolverSide], 0);
        }
    }
}

TEST(SolverBoard, FourQuarterTurnsComeBackAround) {
    SolverBoard board =
        solver_test::BoardFrom({"UUUUUU", "URDLUU", "UUUUUU", "UUUUUU", "UUUUUU", "UUUUUU"});
    const SolverBoard before = board;
    const int cell = game::CellIndex(2, 1);  // pointing down: solved
    std::vector<int> seen;
    for (int turn = 0; turn < 4; ++turn) {
        board.TurnOnce(cell);
        seen.push_back(board.TurnsLeft(cell));
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(board, before);
}

// A layout's cells left up need two turns each: 36, 16, 32, 24, 16, 24 and 18 unsolved cells.
TEST(SolverBoard, LayoutBoardsNeedTwoTurnsForEveryCellLeftUp) {
    const std::vector<int> totals{72, 32, 64, 48, 32, 48, 36, 36, 36, 36, 36, 36};
    for (int layout = 0; layout < game::SolverLayouts; ++layout) {
        EXPECT_EQ(game::TotalTurnsLeft(game::LayoutBoard(layout)), totals[layout])
            << "layout " << layout;
    }
    EXPECT_EQ(game::LayoutBoard(1).TurnsLeft(game::CellIndex(0, 0)), 0);  // "Border": solved
    EXPECT_EQ(game::LayoutBoard(1).TurnsLeft(game::CellIndex(1, 1)), 2);
}

// The search plays its own clicks on the packed board; they must be the rules' clicks, for
// every cell, at every level, on boards near and far from a win.
TEST(SolverClick, TurnsTheSameCellsAsTheRules) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 150; ++trial) {
        const SolverBoard board = solver_test::RandomBoard(random, trial % 3 * 0.4);
        const game::RulesGrid grid = game::ToGrid(board);
        for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
            for (int cell = 0; cell < game::SolverCells; ++cell) {
                SolverBoard clicked = board;
                const int turned = game::Click(clicked, cell, level);
                game::RulesGrid ruled = grid;
                const std::vector<game::QuarterTurn> turns =
                    game::ChainOfTurns(grid, level, game::CellColumn(cell), game::CellRow(cell));
                for (const game::QuarterTurn& turn : turns) {
                    ruled[turn.column][turn.row] = turn.to_angle;
                }
                ASSERT_EQ(turned, static_cast<int>(turns.size()))
                    << "level " << level << " cell " << cell;
                ASSERT_EQ(PlayedAngles(game::ToGrid(clicked)), PlayedAngles(ruled))
                    << "level " << level << " cell " << cell;
            }
        }
    }
}

using Pair = std::pair<std::pair<std::uint64_t, std::uint64_t>, int>;

std::vector<Pair> PredecessorsOf(const SolverBoard& board, int level) {
    std::vector<Pair> found;
    game::ForEachPredecessor(board, level, [&](const SolverBoard& before, int cell) {
        found.push_back({{before.ones, before.twos}, cell});
    });
    return found;
}

TEST(SolverPredecessors, EachOneClicksIntoTheBoardAndComesOnce) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const int level = 1 + trial % game::SolverMaxLevel;
        const SolverBoard board = solver_test::RandomBoard(random, trial % 2 * 0.6);
        const std::vector<Pair> found = PredecessorsOf(board, level);
        for (const auto& [planes, cell] : found) {
            SolverBoard before{planes.first, planes.second};
            ASSERT_GT(game::Click(before, cell, level), 0);
            ASSERT_EQ(before, board) << "level " << level;
        }
        EXPECT_EQ(std::set<Pair>(found.begin(), found.end()).size(), found.size());
    }
}

TEST(SolverPredecessors, FindEveryClickThatLeadsToTheBoard) {
    std::mt19937 random(6);
    for (int trial = 0; trial < 2000; ++trial) {
        const int level = 1 + trial % game::SolverMaxLevel;
        const SolverBoard before = solver_test::RandomBoard(random, trial % 3 * 0.4);
        const int cell = static_cast<int>(random() % game::SolverCells);
        SolverBoard after = before;
        if (game::Click(after, cell, level) == 0) continue;
        const std::vector<Pair> found = PredecessorsOf(after, level);
        const Pair wanted{{before.ones, before.twos}, cell};
        ASSERT_NE(std::find(found.begin(), found.end(), wanted), found.end())
            << "level " << level << " cell " << cell;
    }
}

// One click from the win is a run of cells pointing right in one column, below a solved cell that
// is clicked: a run down to the bottom row shorter than the level (the chain leaves the board),
// or one exactly as long as the level anywhere. Five such runs fit in a column at every level.
TEST(SolverPredecessors, ThirtyBoardsLieOneClickFromTheWinAtEveryLevel) {
    for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
        std::set<std::pair<std::uint64_t, std::uint64_t>> boards;
        for (const auto& [planes, cell] : PredecessorsOf(SolverBoard{}, level)) {
            boards.insert(planes);
        }
        EXPECT_EQ(boards.size(), 30u) << "level " << level;
    }
}

}  // namespace
