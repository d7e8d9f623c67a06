// The clicks that lead to a board: every (board before, clicked cell) that a click turns into it.
#pragma once

#include "game/solver_board.h"

namespace game {
namespace solver_detail {

// Undoes the chain from its `steps_left`-th turn back: `board` is as it was right after the turn
// of `cell`. The cell before it in the chain, or the clicked cell, is a neighbour whose arrow
// points at `cell` once that turn is undone.
template <class Visit>
void UnwindChain(SolverBoard board, int cell, int steps_left, Visit& visit) {
    board.SetTurnsLeft(cell, board.TurnsLeft(cell) + 1);
    for (int direction = 0; direction < 4; ++direction) {
        const int before = NeighbourOf(cell, direction);
        if (before < 0 || board.PointsAt(before) != cell) continue;
        if (steps_left == 1) {
            visit(board, before);
        } else {
            UnwindChain(board, before, steps_left - 1, visit);
        }
    }
}

}  // namespace solver_detail

// Calls visit(board_before, clicked_cell) for every click of a played cell at the level that
// turns at least one cell and leaves `board`. A chain of fewer than `level` turns ended because
// its last cell's arrow leaves the board, and that arrow is as `board` shows it; a chain of
// `level` turns may end anywhere. Each pair comes once: a click's chain is fixed by the board
// and the cell, so two unwindings never give the same pair.
template <class Visit>
void ForEachPredecessor(const SolverBoard& board, int level, Visit&& visit) {
    for (int turns = 1; turns <= level; ++turns) {
        for (int last = 0; last < SolverCells; ++last) {
            if (turns < level && board.PointsAt(last) >= 0) continue;
            solver_detail::UnwindChain(board, last, turns, visit);
        }
    }
}

}  // namespace game
