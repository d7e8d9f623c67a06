// One counted click on the board as the player sees it.
#pragma once

#include "game/game.h"

namespace shell {

// Plays the click on (column, row), row 0 to 6, and shows it: the board with the clicked cell
// pressed, the animated chain, the move count, and the board again with any win message, each
// step presented where the player is to see it. Gives the move, for the caller to keep and to
// tell. The caller has checked that the game is neither won nor covered by the About box.
game::Move PlayTurn(const game::Game& game, int column, int row);

}  // namespace shell
