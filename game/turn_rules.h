// The rules of a click as values: which cells a click turns, in order, and when a board is won.
#pragma once

#include <vector>

#include "game/board.h"

namespace game {

// One quarter turn of a click's chain: the cell, the angle it had and the angle it is left at.
struct QuarterTurn {
    int column = 0;
    int row = 0;
    CellAngle from_angle = 0;
    CellAngle to_angle = 0;
    friend bool operator==(const QuarterTurn&, const QuarterTurn&) = default;
};

// The quarter turns a click on (column, row) sets off at the level, in the order they happen.
// Each step follows the arrow of the cell turned last (the clicked cell's at first) as it is
// after that turn, so the chain may come back to the clicked cell or turn a cell twice. The
// chain ends early where an arrow points off the played cells. Row 6, just below the board,
// may be clicked; its cells point up.
std::vector<QuarterTurn> ChainOfTurns(CellGrid board, int level, int column, int row);

// True when every played cell points down.
bool AllCellsSolved(const CellGrid& board);

}  // namespace game
