// A press on the board, from the pointer, the keyboard or a reader: its cell and its rules.
#pragma once

#include <optional>

#include "shell/board_cursor.h"
#include "shell/session.h"

namespace shell {

// The cell under a point of the inner area: x 0 to 191 gives columns 0 to 5, y 0 to 191
// rows 0 to 5, and y 192 to 212, the band below the board that a low menu bar leaves
// visible, row 6. Any other point, the side panel's among them, has no cell.
std::optional<Cell> CellAtPoint(int x, int y);

// One press, wherever it came from. While a box is shown the press only clears it, wherever it
// fell; otherwise a press on a cell plays it, as a move that can be undone, unless the game is
// won.
void PressBoard(Session& session, std::optional<Cell> cell);

}  // namespace shell
