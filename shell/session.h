// What one run of the game keeps between events: the game itself and the screen's own state.
#pragma once

#include "game/game.h"
#include "shell/board_cursor.h"

namespace shell {

struct Session {
    game::Game game;
    // The About box lies over the board until the next press, which only clears it.
    bool about_shown = false;
    // Where the keyboard plays: the first cell until the player moves it, then kept for the run.
    Cell cursor;
};

}  // namespace shell
