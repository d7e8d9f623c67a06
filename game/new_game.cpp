// Starting a game afresh, and writing the move count into the side panel.
#include "game/new_game.h"

#include <string>

#include "display/cell_drawing.h"
#include "game/game_state.h"
#include "game/ids.h"
#include "game/layouts.h"
#include "platform/window.h"

namespace game {

void NewGame() {
    Board = {};
    MoveCount = 0;
    GameWon = 0;
    ApplyLayout(LayoutId, Board);
    display::RedrawBoard(Board);
}

void ShowMoveCount() { platform::SetControlText(MovesLabel, std::to_string(MoveCount)); }

}  // namespace game
