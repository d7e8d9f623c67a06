// The words a screen reader hears for the board's cells.
#pragma once

#include <string>

#include "game/board.h"

namespace display {

// "Row r, column c: arrow <direction>, <colour>", counting rows and columns from 1; the
// direction is one of up, right, down, left, and the colour that of the cell's images.
std::string CellName(int column, int row, int angle);

// What a turn did, for a reader: the move's number, how many cells turned and each of them
// (found by comparing the board before and after, row by row) with its new arrow, and the win.
std::string TurnWords(const game::CellGrid& before, const game::CellGrid& after, int move_count,
                      bool won);

// Names the 36 played cells where they lie on the screen, row by row, and drops any overlay
// text: called whenever the board is drawn afresh, over whatever lay on it.
void DescribeBoard(const game::CellGrid& board);

}  // namespace display
