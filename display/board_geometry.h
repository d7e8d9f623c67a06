// Board geometry, the angle that counts as solved, and the grid type the board is kept in.
#pragma once

#include <array>

namespace display {

inline constexpr int CellSize = 32;
inline constexpr int BoardSide = 6;
inline constexpr int BoardWidth = CellSize * BoardSide;  // 192: also the drawing screen's width
inline constexpr int ScreenHeight = 212;                 // the drawing screen's height
inline constexpr int SolvedAngle = 180;

// One column and one row more than are played, so that a click just below the board reads a
// cell that exists (always 0). Indexed [column][row]: stored column by column.
inline constexpr int GridSide = BoardSide + 1;
using CellGrid = std::array<std::array<int, GridSide>, GridSide>;

}  // namespace display
