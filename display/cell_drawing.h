// Drawing one cell at any angle, normal or pressed, and redrawing the whole board.
#pragma once

#include "display/board_geometry.h"

namespace display {

// Draws the cell at (column, row) with its arrow turned to angle, green exactly at the solved
// angle. Row 6 is allowed: its top rows land in the band below the board.
void DrawCellAt(int column, int row, int angle, bool pressed);

// Draws the 36 played cells of the board in their normal look, column by column, and names
// them for screen readers.
void RedrawBoard(const game::CellGrid& board);

}  // namespace display
