// The beam and exact searches on their own: shortest wins near the win, and giving up in time.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "game/beam_search.h"
#include "game/board_table.h"
#include "game/exact_search.h"
#include "game/goal_ball.h"
#include "game/solver_bounds.h"
#include "game/solver_predecessors.h"
#include "tests/solver_boards.h"

namespace {

using game::SolverBoard;

struct BoardHasher {
    std::size_t operator()(const SolverBoard& board) const { return game::BoardHash(board); }
};

// Against breadth-first distances near the win: the exact search's wins are shortest, and it
// never claims more than the truth.
TEST(ExactSearch, FindsTheShortestWinNearTheWin) {
    for (const int level : {2, 7}) {
        std::unordered_map<SolverBoard, int, BoardHasher> distance{{SolverBoard{}, 0}};
        std::vector<SolverBoard> frontier{SolverBoard{}};
        for (int step = 1; step <= 3; ++step) {
            std::vector<SolverBoard> next;
            for (const SolverBoard& board : frontier) {
                game::ForEachPredecessor(board, level, [&](const SolverBoard& before, int) {
                    if (distance.emplace(before, step).second) next.push_back(before);
                });
            }
            frontier.swap(next);
        }
        // Every 97th board of the last layer, and the goal ball's own view of them.
        const game::GoalBall ball(level, 2, 16);
        for (std::size_t index = 0; index < frontier.size(); index += 97) {
            for (const game::GoalBall* with :
                 {static_cast<const game::GoalBall*>(nullptr), &ball}) {
                game::ExactSearch search(frontier[index], level, 14, with);
                while (!search.Finished()) search.Run(100000);
                ASSERT_TRUE(search.Won());
                EXPECT_EQ(static_cast<int>(search.Solution().size()), distance.at(frontier[index]));
                EXPECT_EQ(search.ProvenBound(), 3);
            }
            EXPECT_EQ(ball.Distance(frontier[index]), -1);
        }
        EXPECT_EQ(ball.Distance(SolverBoard{}), 0);
    }
}

// Far from the win the exact search only proves bounds; they may never pass a known win.
TEST(ExactSearch, ProvesNoMoreThanAKnownWinAllows) {
    std::mt19937 random(31);
    for (const int level : {2, 4, 8}) {
        const SolverBoard board = solver_test::MidGame(random, level, 30);
        // A beam can fail; one of a few mixes wins.
        std::vector<std::uint8_t> win;
        for (const game::GuideWeights mix :
             {game::GuideWeights{1, 2, 1, 4}, {1, 1, 1, 4}, {2, 2, 1, 4}}) {
            game::BeamSearch beam(board, level, {256, mix});
            while (!beam.Finished()) beam.Run(1 << 20);
            if (beam.Won()) {
                win = beam.Solution();
                break;
            }
        }
        ASSERT_FALSE(win.empty());
        game::ExactSearch exact(board, level, 16);
        exact.Run(3'000'000);
        EXPECT_GE(exact.ProvenBound(), game::LowerBound(board, level));
        EXPECT_LE(exact.ProvenBound(), static_cast<int>(win.size()));
        if (exact.Won()) {
            EXPECT_LE(exact.Solution().size(), win.size());
        }
    }
}

// Three cells in a column's bottom need two clicks at level 2: a beam that may take one gives up,
// with a first click that still turns something; one that may take two wins.
TEST(BeamSearch, LooksForWinsNoLongerThanItsDepthLimit) {
    const SolverBoard board =
        solver_test::BoardFrom({"DDDDDD", "DDDDDD", "DDDDDD", "RDDDDD", "RDDDDD", "RDDDDD"});
    game::BeamSearch one(board, 2, {64, {}, 1});
    while (!one.Finished()) one.Run(10000);
    EXPECT_FALSE(one.Won());
    game::BeamSearch two(board, 2, {64, {}, 2});
    while (!two.Finished()) two.Run(10000);
    ASSERT_TRUE(two.Won());
    EXPECT_EQ(two.Solution().size(), 2u);

    game::BeamSearch far(game::LayoutBoard(0), 8, {64, {}, 3});
    while (!far.Finished()) far.Run(10000);
    EXPECT_FALSE(far.Won());
    const int move = far.LeadingMove();
    ASSERT_GE(move, 0);
    SolverBoard clicked = game::LayoutBoard(0);
    EXPECT_GT(game::Click(clicked, move, 8), 0);
}

TEST(BeamSearch, SlicesOfWorkGiveTheSameWin) {
    const SolverBoard board = game::LayoutBoard(5);
    game::BeamSearch whole(board, 6, {128, {1, 1, 1, 4}});
    game::BeamSearch sliced(board, 6, {128, {1, 1, 1, 4}});
    while (!whole.Finished()) whole.Run(1 << 20);
    while (!sliced.Finished()) sliced.Run(37);
    ASSERT_TRUE(whole.Won());
    EXPECT_EQ(sliced.Solution(), whole.Solution());
    SolverBoard played = board;
    for (const std::uint8_t cell : whole.Solution()) game::Click(played, cell, 6);
    EXPECT_TRUE(played.Won());
}

TEST(BoardTable, KeepsEachBoardOnceUntilClearedAndNeverGrows) {
    game::BoardTable table(4);  // 16 slots, at most 12 boards
    std::vector<SolverBoard> boards;
    for (int cell = 0; cell < 13; ++cell) {
        SolverBoard board;
        board.SetTurnsLeft(cell, 1);
        boards.push_back(board);
    }
    for (int index = 0; index < 12; ++index) EXPECT_TRUE(table.Insert(boards[index]));
    EXPECT_FALSE(table.Insert(boards[3])) << "already in";
    EXPECT_FALSE(table.Insert(boards[12])) << "full";
    const std::size_t bytes = table.Bytes();
    table.Clear();
    EXPECT_TRUE(table.Insert(boards[3]));
    EXPECT_TRUE(table.Insert(boards[12]));
    EXPECT_EQ(table.Bytes(), bytes);
}

}  // namespace
