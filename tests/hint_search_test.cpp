// The hint's search on boards whose answers are known by hand, and how it behaves as an
// incremental, cancellable question.
#include "game/hint_search.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <vector>

#include "game/beam_search.h"
#include "game/exact_search.h"
#include "game/solver_bounds.h"
#include "game/turn_rules.h"
#include "tests/solver_boards.h"

namespace {

using game::HintMove;
using game::HintSearch;
using game::SolverBoard;

const game::HintOptions LiveOnly{.use_record = false, .portfolio = {}};

// Runs the search until it finishes or the work is spent.
void RunUpTo(HintSearch& search, std::int64_t work) {
    while (!search.Finished() && work > 0) work -= search.Run(std::min<std::int64_t>(work, 50000));
}

// How often the win turns each cell, played through the rules.
std::map<std::pair<int, int>, int> TurnsPerCell(game::RulesGrid grid, int level,
                                                const std::vector<HintMove>& win) {
    std::map<std::pair<int, int>, int> turns;
    for (const HintMove& move : win) {
        for (const game::QuarterTurn& turn :
             game::ChainOfTurns(grid, level, move.column, move.row)) {
            grid[turn.column][turn.row] = turn.to_angle;
            ++turns[{turn.column, turn.row}];
        }
    }
    return turns;
}

struct OneClickCase {
    const char* what;
    std::vector<std::string> rows;
    int level;
    HintMove click;
};

class OneClickFromTheWin : public ::testing::TestWithParam<OneClickCase> {};

// A run of cells pointing right, below a solved cell: one click on that cell sweeps down the run.
TEST_P(OneClickFromTheWin, GivesThatClickProvedShortest) {
    const OneClickCase& c = GetParam();
    HintSearch search(solver_test::GridFrom(c.rows), c.level, LiveOnly);
    RunUpTo(search, 1'000'000);
    ASSERT_TRUE(search.HasWin()) << c.what;
    EXPECT_EQ(search.Win(), std::vector<HintMove>{c.click}) << c.what;
    EXPECT_TRUE(search.ProvedShortest()) << c.what;
    EXPECT_TRUE(search.Finished()) << c.what;
}

const std::vector<std::string> BottomCell{"DDDDDD", "DDDDDD", "DDDDDD",
                                          "DDDDDD", "DDDDDD", "DDRDDD"};
const std::vector<std::string> ThreeLow{"DDDDDD", "DDDDDD", "DDDDDD", "RDDDDD", "RDDDDD", "RDDDDD"};
const std::vector<std::string> FiveInTheCorner{"DDDDDD", "DDDDDR", "DDDDDR",
                                               "DDDDDR", "DDDDDR", "DDDDDR"};
const std::vector<std::string> TwoInTheMiddle{"DDDDDD", "DDDDDD", "DDDRDD",
                                              "DDDRDD", "DDDDDD", "DDDDDD"};

INSTANTIATE_TEST_SUITE_P(
    Boards, OneClickFromTheWin,
    ::testing::Values(OneClickCase{"bottom cell, level 1", BottomCell, 1, {2, 4}},
                      OneClickCase{"bottom cell, level 8", BottomCell, 8, {2, 4}},
                      OneClickCase{"three low, level 3", ThreeLow, 3, {0, 2}},
                      OneClickCase{"three low, level 6", ThreeLow, 6, {0, 2}},
                      OneClickCase{"five in the corner, level 5", FiveInTheCorner, 5, {5, 0}},
                      OneClickCase{"five in the corner, level 8", FiveInTheCorner, 8, {5, 0}},
                      // Two turns exactly: the chain stops before the solved cell below.
                      OneClickCase{"two in the middle, level 2", TwoInTheMiddle, 2, {3, 1}}));

// The same runs are more than one click where the level is too short for the run, or too long:
// at level 3 the two middle cells' chain goes on into the solved cell below them.
TEST(HintSearch, RunsThatOneClickCannotFinishTakeMore) {
    HintSearch short_level(solver_test::GridFrom(ThreeLow), 2, LiveOnly);
    RunUpTo(short_level, 1'000'000);
    EXPECT_EQ(short_level.Win().size(), 2u);
    EXPECT_TRUE(short_level.ProvedShortest());
    HintSearch long_level(solver_test::GridFrom(TwoInTheMiddle), 3, LiveOnly);
    RunUpTo(long_level, 1'000'000);
    ASSERT_TRUE(long_level.HasWin());
    EXPECT_GT(long_level.Win().size(), 1u);
    EXPECT_TRUE(game::WinsByTheRules(solver_test::GridFrom(TwoInTheMiddle), 3, long_level.Win()));
}

// The top-left cell points right and all others down: no neighbour ever points at it on its way
// down, so one of them must turn a full circle (and to feed that one, the cell below it too).
TEST(HintSearch, FindsTheWinThatNeedsAFullCircle) {
    const game::RulesGrid grid =
        solver_test::GridFrom({"RDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD", "DDDDDD"});
    HintSearch search(grid, 1, LiveOnly);
    RunUpTo(search, 5'000'000);
    ASSERT_TRUE(search.HasWin());
    EXPECT_EQ(search.Win().size(), 9u);  // 1 + two circles of 4
    EXPECT_TRUE(search.ProvedShortest());
    EXPECT_TRUE(game::WinsByTheRules(grid, 1, search.Win()));
    const auto turns = TurnsPerCell(grid, 1, search.Win());
    const int circled = std::max(turns.count({1, 0}) ? turns.at({1, 0}) : 0,
                                 turns.count({0, 1}) ? turns.at({0, 1}) : 0);
    EXPECT_GE(circled, 4);
}

// At level 1 every click turns one cell; where no cell is starved and none has to wait for
// another, a win turns each cell just the turns it needs.
TEST(HintSearch, LevelOneMeetsTheSummedTurnsWhereNothingForcesACircle) {
    for (const int layout : {0, 1, 2, 4, 8, 9, 11}) {
        const SolverBoard start = game::LayoutBoard(layout);
        HintSearch search(game::ToGrid(start), 1, LiveOnly);
        RunUpTo(search, 2'000'000);
        ASSERT_TRUE(search.HasWin()) << "layout " << layout;
        EXPECT_EQ(static_cast<int>(search.Win().size()), game::TotalTurnsLeft(start))
            << "layout " << layout;
        EXPECT_TRUE(search.ProvedShortest()) << "layout " << layout;
    }
}

// A question dropped after a little work, or none, still suggests a played cell whose click
// turns something; and with enough work the answer is a real win by the rules.
TEST(HintSearch, CancelledMidWayStillGivesALegalFirstClick) {
    std::mt19937 random(21);
    for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
        for (int trial = 0; trial < 3; ++trial) {
            const SolverBoard board = solver_test::MidGame(random, level, 20 + trial * 10);
            for (const std::int64_t work : {0, 1, 500}) {
                HintSearch search(game::ToGrid(board), level, LiveOnly);
                search.Run(work);
                const std::optional<HintMove> move = search.FirstMove();
                ASSERT_TRUE(move.has_value());
                ASSERT_GE(move->column, 0);
                ASSERT_LT(move->column, game::SolverSide);
                ASSERT_GE(move->row, 0);
                ASSERT_LT(move->row, game::SolverSide);
                SolverBoard clicked = board;
                EXPECT_GT(game::Click(clicked, game::CellIndex(move->column, move->row), level), 0)
                    << "level " << level << " work " << work;
            }
        }
    }
}

TEST(HintSearch, GivesWinsThatTheRulesAccept) {
    std::mt19937 random(22);
    for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
        const SolverBoard board = solver_test::MidGame(random, level, 30);
        HintSearch search(game::ToGrid(board), level, LiveOnly);
        RunUpTo(search, 3'000'000);
        ASSERT_TRUE(search.HasWin()) << "level " << level;
        EXPECT_TRUE(game::WinsByTheRules(game::ToGrid(board), level, search.Win()))
            << "level " << level;
        EXPECT_EQ(search.FirstMove(), search.Win().front());
        EXPECT_LE(search.LowerBound(), static_cast<int>(search.Win().size()));
    }
}

// Work counts, not time or slicing: the same total work gives the same answer.
TEST(HintSearch, SlicesOfWorkGiveTheSameAnswerAsOneRun) {
    std::mt19937 random(23);
    for (const int level : {1, 4, 8}) {
        const SolverBoard board = solver_test::MidGame(random, level, 25);
        HintSearch whole(game::ToGrid(board), level, LiveOnly);
        HintSearch sliced(game::ToGrid(board), level, LiveOnly);
        const std::int64_t work = 400'000;
        const std::int64_t used = whole.Run(work);
        std::int64_t sliced_used = 0;
        while (sliced_used < work && !sliced.Finished()) {
            sliced_used += sliced.Run(std::min<std::int64_t>(997, work - sliced_used));
        }
        EXPECT_EQ(sliced_used, used);
        EXPECT_EQ(sliced.Win(), whole.Win()) << "level " << level;
        EXPECT_EQ(sliced.FirstMove(), whole.FirstMove()) << "level " << level;
        EXPECT_EQ(sliced.LowerBound(), whole.LowerBound());
    }
}

// After the player follows the first click, the rest of the win is the next answer at once;
// a "win" that does not win is not taken.
TEST(HintSearch, KeepsAKnownWinOnlyWhenItWins) {
    std::mt19937 random(24);
    const int level = 5;
    const SolverBoard board = solver_test::MidGame(random, level, 30);
    HintSearch first(game::ToGrid(board), level, LiveOnly);
    RunUpTo(first, 3'000'000);
    ASSERT_TRUE(first.HasWin());
    const std::vector<HintMove> win = first.Win();
    ASSERT_GE(win.size(), 3u);
    SolverBoard after = board;
    game::Click(after, game::CellIndex(win[0].column, win[0].row), level);
    const std::vector<HintMove> rest(win.begin() + 1, win.end());

    HintSearch next(game::ToGrid(after), level, rest, LiveOnly);
    EXPECT_TRUE(next.HasWin());
    EXPECT_EQ(next.Win(), rest);
    EXPECT_EQ(next.FirstMove(), rest.front());

    const std::vector<HintMove> short_of_it(rest.begin(), rest.end() - 1);
    HintSearch wrong(game::ToGrid(after), level, short_of_it, LiveOnly);
    EXPECT_FALSE(wrong.HasWin());
    const std::vector<HintMove> off_board{{0, 6}};
    HintSearch outside(game::ToGrid(after), level, off_board, LiveOnly);
    EXPECT_FALSE(outside.HasWin());
}

TEST(HintSearch, AWonBoardNeedsNoClick) {
    HintSearch search(game::ToGrid(SolverBoard{}), 3);
    EXPECT_TRUE(search.HasWin());
    EXPECT_TRUE(search.Finished());
    EXPECT_TRUE(search.Win().empty());
    EXPECT_FALSE(search.FirstMove().has_value());
    EXPECT_EQ(search.Run(1000), 0);
}

// Each search the hint may run holds all its memory from its first slice on, under the cap.
TEST(HintSearch, EverySearchOfThePortfolioFitsTheMemoryCap) {
    const SolverBoard board = game::LayoutBoard(0);
    for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
        for (const game::SearchStep& step : game::PortfolioFor(level)) {
            std::size_t bytes = 0;
            if (step.kind == game::SearchKind::Rejoin) {
                game::RejoinSearch search(board, level, step.width);
                search.Run(step.work);
                bytes = search.Bytes();
            } else if (step.kind == game::SearchKind::Exact) {
                game::ExactSearch search(board, level, step.width);
                search.Run(1);
                bytes = search.Bytes();
            } else {
                game::BeamSearch search(board, level, {step.width, step.weights});
                search.Run(1);
                bytes = search.Bytes();
            }
            EXPECT_GT(bytes, 0u);
            EXPECT_LE(static_cast<std::int64_t>(bytes), game::HintMemoryCap)
                << "level " << level << " width " << step.width;
        }
    }
}

}  // namespace
