// The record of wins from the 96 starts holds what it claims, and the hint follows it.
#include "game/hint_record.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/game.h"
#include "game/hint_search.h"
#include "game/record_rejoin.h"
#include "game/solver_bounds.h"
#include "game/solver_predecessors.h"

namespace {

TEST(HintRecord, HasEveryStartOnce) {
    std::set<std::pair<int, int>> starts;
    for (const game::RecordedWin& win : game::RecordedWins()) {
        EXPECT_TRUE(starts.insert({win.layout_id, win.level}).second)
            << "layout " << win.layout_id << " level " << win.level;
        EXPECT_GE(win.layout_id, 0);
        EXPECT_LT(win.layout_id, game::SolverLayouts);
        EXPECT_GE(win.level, game::SolverMinLevel);
        EXPECT_LE(win.level, game::SolverMaxLevel);
    }
    EXPECT_EQ(starts.size(), 96u);
}

// Played as the game plays it, from the dealt game through its clicks, each recorded win wins
// with its last click and not before, and its claims about bounds hold together.
TEST(HintRecord, EveryWinWinsByTheRulesInExactlyItsLength) {
    for (const game::RecordedWin& win : game::RecordedWins()) {
        SCOPED_TRACE(testing::Message() << "layout " << win.layout_id << " level " << win.level);
        ASSERT_EQ(win.moves.size(), 2 * static_cast<std::size_t>(win.length));
        game::Game played = game::NewGame(win.layout_id, win.level);
        for (std::size_t at = 0; at < win.moves.size(); at += 2) {
            ASSERT_FALSE(played.game_won) << "won before click " << at / 2;
            const int column = win.moves[at] - '0';
            const int row = win.moves[at + 1] - '0';
            ASSERT_TRUE(column >= 0 && column < game::SolverSide && row >= 0 &&
                        row < game::SolverSide);
            played = game::ClickCell(played, column, row).game;
        }
        EXPECT_TRUE(played.game_won);
        EXPECT_EQ(played.move_count, win.length);
        EXPECT_LE(win.bound, win.length);
        EXPECT_EQ(win.optimal, win.bound == win.length);
        // The recorded bound is at least what the bound alone proves from the start.
        EXPECT_GE(win.bound, game::LowerBound(game::LayoutBoard(win.layout_id), win.level));
    }
}

// A player who asks for a hint, plays its first click and asks again wins from every start in
// the record's length, each answer coming without any search.
TEST(HintRecord, FollowingTheHintsWinsInTheRecordedLength) {
    for (const game::RecordedWin& win : game::RecordedWins()) {
        SCOPED_TRACE(testing::Message() << "layout " << win.layout_id << " level " << win.level);
        game::Game played = game::NewGame(win.layout_id, win.level);
        int clicks = 0;
        while (!played.game_won && clicks <= win.length) {
            game::HintSearch hint(played.board, played.level);
            ASSERT_TRUE(hint.HasWin());
            EXPECT_EQ(static_cast<int>(hint.Win().size()), win.length - clicks);
            // The rest of a shortest win is shortest; the rest of another may be proved so too.
            if (clicks == 0 || win.optimal) {
                EXPECT_EQ(hint.ProvedShortest(), win.optimal);
            }
            EXPECT_EQ(hint.Run(1'000'000), 0) << "the book's answer is final";
            const game::HintMove move = *hint.FirstMove();
            played = game::ClickCell(played, move.column, move.row).game;
            ++clicks;
        }
        EXPECT_TRUE(played.game_won);
        EXPECT_EQ(clicks, win.length);
    }
}

// Off the recorded path the book has nothing, and the live search takes over.
TEST(HintRecord, TheBookAnswersOnlyBoardsOnARecordedWin) {
    const game::RecordedWin& win = game::RecordedWins()[3];
    game::SolverBoard board = game::LayoutBoard(win.layout_id);
    const std::vector<std::uint8_t> cells = game::CellsOf(win);
    ASSERT_GE(cells.size(), 2u);
    game::Click(board, cells[0], win.level);
    const std::optional<game::BookAnswer> along = game::LookUpBook(board, win.level);
    ASSERT_TRUE(along.has_value());
    EXPECT_EQ(along->rest, std::vector<std::uint8_t>(cells.begin() + 1, cells.end()));
    // A click off the path leads off the book.
    game::SolverBoard off = game::LayoutBoard(win.layout_id);
    for (int cell = 0; cell < game::SolverCells; ++cell) {
        game::SolverBoard tried = off;
        if (game::Click(tried, cell, win.level) > 0 && cell != cells[0]) {
            off = tried;
            break;
        }
    }
    EXPECT_FALSE(game::LookUpBook(off, win.level).has_value());
}

// A player who left the recorded win one click before a board on it is brought back: the hint
// is no longer than that click and the rest of the win.
TEST(HintRecord, HintsRejoinARecordedWinFromOneClickOff) {
    for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const game::RecordedWin& win = game::RecordedWins()[5 * game::SolverMaxLevel + level - 1];
        const std::vector<std::uint8_t> cells = game::CellsOf(win);
        constexpr std::size_t Played = 5;
        game::SolverBoard on_path = game::LayoutBoard(win.layout_id);
        for (std::size_t step = 0; step < Played; ++step) game::Click(on_path, cells[step], level);
        std::optional<game::SolverBoard> off;
        game::ForEachPredecessor(on_path, level, [&](const game::SolverBoard& before, int) {
            if (!off && !game::LookUpBook(before, level)) off = before;
        });
        ASSERT_TRUE(off.has_value());
        game::HintSearch hint(game::ToGrid(*off), level);
        EXPECT_FALSE(hint.HasWin()) << "not in the book";
        // The way back is found in the first few thousand clicks, before any beam gets far.
        hint.Run(20'000);
        ASSERT_TRUE(hint.HasWin());
        EXPECT_LE(hint.Win().size(), 1 + cells.size() - Played);
        EXPECT_TRUE(game::WinsByTheRules(game::ToGrid(*off), level, hint.Win()));
    }
}

// At level 1 three more of the same click undo a click, so a stray click costs at most three
// clicks on top of the recorded rest.
TEST(HintRecord, AStrayClickAtLevelOneCostsAtMostThreeMore) {
    const game::RecordedWin& win = game::RecordedWins()[0];  // "Default", level 1
    ASSERT_EQ(win.level, 1);
    const std::vector<std::uint8_t> cells = game::CellsOf(win);
    constexpr std::size_t Played = 10;
    game::SolverBoard board = game::LayoutBoard(win.layout_id);
    for (std::size_t step = 0; step < Played; ++step) game::Click(board, cells[step], 1);
    int stray = 0;
    for (game::SolverBoard tried = board;; ++stray, tried = board) {
        if (game::Click(tried, stray, 1) > 0 && !game::LookUpBook(tried, 1)) {
            board = tried;
            break;
        }
    }
    game::RejoinSearch rejoin(board, 1, 3);
    while (!rejoin.Finished()) rejoin.Run(1000);
    ASSERT_TRUE(rejoin.Won());
    EXPECT_LE(rejoin.Solution().size(), 3 + cells.size() - Played);
    EXPECT_TRUE(
        game::WinsByTheRules(game::ToGrid(board), 1, game::MovesOfCells(rejoin.Solution())));
}

}  // namespace
