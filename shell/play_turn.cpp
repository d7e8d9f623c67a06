// One counted click on the board as the player sees it.
#include "shell/play_turn.h"

#include "display/cell_drawing.h"
#include "display/overlays.h"
#include "display/turn_animation.h"
#include "platform/screen.h"
#include "shell/window_layout.h"

namespace shell {

game::Move PlayTurn(const game::Game& game, int column, int row) {
    // The whole move is known before the first frame; the drawing only shows it.
    const game::Move move = game::ClickCell(game, column, row);
    display::RedrawBoard(game.board);
    display::DrawCellAt(column, row, game.board[column][row], true);
    platform::PresentScreen();
    display::AnimateTurns(move.turns);
    ShowMoveCount(move.game.move_count);
    display::RedrawBoard(move.game.board);
    if (move.game.game_won) display::ShowWinMessage();
    platform::PresentScreen();
    return move;
}

}  // namespace shell
