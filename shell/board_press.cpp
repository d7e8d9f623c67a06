// A press on the board, from the pointer, the keyboard or a reader: its cell and its rules.
#include "shell/board_press.h"

#include "display/board_geometry.h"
#include "platform/screen.h"
#include "shell/move_history.h"
#include "shell/overlay_boxes.h"
#include "shell/play_turn.h"
#include "shell/reader_news.h"

namespace shell {

using display::BoardWidth;
using display::CellSize;
using display::ScreenHeight;

std::optional<Cell> CellAtPoint(int x, int y) {
    if (x < 0 || x >= BoardWidth || y < 0 || y > ScreenHeight) return std::nullopt;
    return Cell{x / CellSize, y / CellSize};
}

void PressBoard(Session& session, std::optional<Cell> cell) {
    if (session.box != Box::None) {
        ClearBox(session);
    } else if (cell && !session.game.game_won) {
        const game::Move move = PlayTurn(session.game, cell->column, cell->row);
        RecordMove(session, session.game);  // the game before the move, for its undo
        session.game = move.game;
        TellMove(session, move);
    }
}

}  // namespace shell
