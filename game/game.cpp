// The game as one value, and the pure rules over it: a new game and a counted click.
#include "game/game.h"

#include "game/layouts.h"

namespace game {

Game NewGame(int layout_id, int level) {
    Game game{.layout_id = layout_id, .level = level};
    ApplyLayout(layout_id, game.board);
    return game;
}

Move ClickCell(const Game& game, int column, int row) {
    Move move{game, ChainOfTurns(game.board, game.level, column, row)};
    for (const QuarterTurn& turn : move.turns)
        move.game.board[turn.column][turn.row] = turn.to_angle;
    ++move.game.move_count;
    move.game.game_won = AllCellsSolved(move.game.board);
    return move;
}

}  // namespace game
