// The words a screen reader hears for the board's cells.
#pragma once

#include <string>

#include "display/board_geometry.h"

namespace display {

// "Row r, column c: arrow <direction>, <colour>", counting rows and columns from 1; the
// direction is one of up, right, down, left, and the colour that of the cell's images.
std::string CellName(int column, int row, int angle);

// Names the 36 played cells where they lie on the screen, row by row, and drops any overlay
// text: called whenever the board is drawn afresh, over whatever lay on it.
void DescribeBoard(const CellGrid& board);

}  // namespace display
