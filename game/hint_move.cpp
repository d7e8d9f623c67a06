// A click the hint suggests: a played cell, by column and row.
#include "game/hint_move.h"

#include "game/turn_rules.h"

namespace game {

bool WinsByTheRules(RulesGrid board, int level, std::span<const HintMove> moves) {
    // The loop tests for a win only after a click, so a board won from the start is settled here.
    if (AllCellsSolved(board)) return moves.empty();
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const HintMove move = moves[index];
        if (move.column < 0 || move.column >= SolverSide || move.row < 0 ||
            move.row >= SolverSide) {
            return false;
        }
        for (const QuarterTurn& turn : ChainOfTurns(board, level, move.column, move.row)) {
            board[turn.column][turn.row] = turn.to_angle;
        }
        // The first win decides: with three clicks, a win at index 1 compares 2 with 3 and fails.
        if (AllCellsSolved(board)) return index + 1 == moves.size();
    }
    return false;
}

}  // namespace game
