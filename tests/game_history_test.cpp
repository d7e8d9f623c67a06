// The history of the current game's moves on its own, with no platform linked: a move made,
// undone and redone, and a new move that drops what could be redone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "game/game.h"
#include "game/history.h"
#include "tests/board_rows.h"

namespace {

using tumblet_test::BoardFrom;
using tumblet_test::BoardPicture;
using tumblet_test::DefaultRows;
using tumblet_test::Rows;
using tumblet_test::With;

// What the steps leave: the game, and whether a move is left to undo and to redo.
struct Left {
    int move_count;
    Rows board;
    bool won, can_undo, can_redo;
};

struct Case {
    const char* what;
    Rows start;         // dealt at level 1
    const char* steps;  // a player's, one letter each: a click (below), u undo, r redo
    Left left;
};

// The cell each letter clicks. On the Default board at level 1, (2,3) turns (2,2) right, and
// again down; (4,1) turns (4,0) right; (0,0) points off the board and turns nothing, and on
// the nearly won board it turns (0,1) down and wins.
struct Click {
    char letter;
    int column, row;
};
constexpr Click Clicks[] = {{'a', 2, 3}, {'b', 4, 1}, {'o', 0, 0}};

const Rows A = With(DefaultRows, 2, 2, 'R');
const Rows AA = With(DefaultRows, 2, 2, 'D');
const Rows AAB = With(AA, 4, 0, 'R');
const Rows B = With(DefaultRows, 4, 0, 'R');
const Rows NearlyWon = With(tumblet_test::AllDownRows, 0, 1, 'R');
const Rows Won = tumblet_test::AllDownRows;

const Case Cases[] = {
    {"nothing to take back or make again at the deal",
     DefaultRows,
     "ur",
     {0, DefaultRows, false, false, false}},
    {"an undo gives the board and count before the move",
     DefaultRows,
     "au",
     {0, DefaultRows, false, false, true}},
    {"a redo gives the move's board and count back",
     DefaultRows,
     "aur",
     {1, A, false, true, false}},
    {"three moves undone one by one, and one undo more does nothing",
     DefaultRows,
     "aabuuuu",
     {0, DefaultRows, false, false, true}},
    {"and redone one by one, and one redo more does nothing",
     DefaultRows,
     "aabuuurrrr",
     {3, AAB, false, true, false}},
    {"halfway back, both ways are open", DefaultRows, "aabuur", {2, AA, false, true, true}},
    {"a move that turned nothing counted, and its undo takes the count back",
     DefaultRows,
     "ou",
     {0, DefaultRows, false, false, true}},
    {"a new move after undos drops what could have been redone",
     DefaultRows,
     "aauubr",
     {1, B, false, true, false}},
    {"and its undo and redo are the new move's, not a dropped one's",
     DefaultRows,
     "aauubur",
     {1, B, false, true, false}},
    {"the winning move is undone to a game not won",
     NearlyWon,
     "ou",
     {0, NearlyWon, false, false, true}},
    {"and its redo wins again", NearlyWon, "our", {1, Won, true, true, false}},
};

TEST(GameHistory, MovesAreUndoneAndRedoneToTheGamesTheyLeft) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        game::Game current = game::NewGame(0, 1);
        current.board = BoardFrom(c.start);
        game::History history;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step != 'u' && *step != 'r') {
                const Click* click =
                    std::find_if(std::begin(Clicks), std::end(Clicks),
                                 [&](const Click& k) { return k.letter == *step; });
                ASSERT_NE(click, std::end(Clicks)) << *step;
                const game::Move move = game::ClickCell(current, click->column, click->row);
                history = game::AfterMove(history, current);
                current = move.game;
                continue;
            }
            const bool undo = *step == 'u';
            const bool can = undo ? game::CanUndo(history) : game::CanRedo(history);
            const game::HistoryStep taken =
                undo ? game::Undo(history, current) : game::Redo(history, current);
            if (!can) {
                // With nothing that way, the step leaves the game and the history as they are.
                EXPECT_EQ(taken.game, current) << *step;
                EXPECT_EQ(taken.history, history) << *step;
            }
            current = taken.game;
            history = taken.history;
        }
        EXPECT_EQ(current.move_count, c.left.move_count);
        EXPECT_EQ(BoardPicture(current.board), c.left.board);
        EXPECT_EQ(current.game_won, c.left.won);
        EXPECT_EQ(game::CanUndo(history), c.left.can_undo);
        EXPECT_EQ(game::CanRedo(history), c.left.can_redo);
        EXPECT_EQ(current.layout_id, 0);
        EXPECT_EQ(current.level, 1);
    }
}

// A history keeps its own copies: the games it was handed may change afterwards.
TEST(GameHistory, KeepsTheGamesAsTheyWereWhenHandedOver) {
    game::Game before = game::NewGame(3, 2);
    const game::Game dealt = before;
    const game::History history = game::AfterMove({}, before);
    before.board[0][0] = game::AngleLeft;
    before.move_count = 7;
    EXPECT_EQ(game::Undo(history, before).game, dealt);
}

}  // namespace
