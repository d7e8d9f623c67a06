// The process-wide game state: the board and the few values around it.
#include "game/game_state.h"

namespace game {

void ResetGameState() {
    Board = {};
    LayoutId = 0;
    Level = 0;
    MoveCount = 0;
    GameWon = 0;
    AboutShown = 0;
}

}  // namespace game
