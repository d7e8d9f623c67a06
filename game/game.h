// The game as one value, and the pure rules over it: a new game and a counted click.
#pragma once

#include <vector>

#include "game/board.h"
#include "game/turn_rules.h"

namespace game {

inline constexpr int MaxLevel = 8;

// Everything the rules know of a game. A default Game is the "Default" layout freshly dealt
// at level 1, the game a run starts with.
struct Game {
    CellGrid board{};
    int layout_id = 0;      // the layout dealt, 0 to 11
    int level = 1;          // 1 to 8: how many cells one click may turn at most
    int move_count = 0;     // clicks counted since the game was dealt
    bool game_won = false;  // every played cell pointed down after the last click
    friend bool operator==(const Game&, const Game&) = default;
};

// A click's outcome: the game after it, and the quarter turns it made, in the order they
// happened, for whoever shows or tells them.
struct Move {
    Game game;
    std::vector<QuarterTurn> turns;
};

// A fresh board of the layout at the level: no moves made, not won. Any layout id outside 0
// to 11 deals the "Default" board.
Game NewGame(int layout_id, int level);

// The click on (column, row): column 0 to 5, row 0 to 6, row 6 lying just below the board.
// Every click counts as a move, whether or not a cell turns, and the game is won once every
// played cell points down. Whether a won game may still be clicked is the caller's to decide.
Move ClickCell(const Game& game, int column, int row);

}  // namespace game
