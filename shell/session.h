// What one run of the game keeps between events: the game itself and the screen's own state.
#pragma once

#include "game/game.h"
#include "game/history.h"
#include "shell/board_cursor.h"

namespace shell {

// The boxes that can lie over the board.
enum class Box { None, About, HowToPlay };

struct Session {
    game::Game game;
    // The current game's moves that Undo and Redo go through; every deal starts it afresh.
    game::History history;
    // The box over the board, if any: the next press only clears it, and so does Escape.
    Box box = Box::None;
    // Where the keyboard plays: the first cell until the player moves it, then kept for the run.
    Cell cursor;
};

}  // namespace shell
