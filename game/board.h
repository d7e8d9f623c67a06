// The board: its cells' angles, the grid they are kept in, and the angle that counts as solved.
#pragma once

#include <array>

namespace game {

// A cell's arrow in degrees clockwise from up; only these four are ever stored.
using CellAngle = int;
inline constexpr CellAngle AngleUp = 0;
inline constexpr CellAngle AngleRight = 90;
inline constexpr CellAngle AngleDown = 180;
inline constexpr CellAngle AngleLeft = 270;
inline constexpr CellAngle SolvedAngle = AngleDown;
inline constexpr int QuarterTurnDegrees = 90;
inline constexpr int FullTurn = 360;

// Played cells per row and per column.
inline constexpr int BoardSide = 6;
// One column and one row more than are played, so that a click just below the board reads a
// cell that exists (always 0). Indexed [column][row]: stored column by column.
inline constexpr int GridSide = BoardSide + 1;
using CellGrid = std::array<std::array<CellAngle, GridSide>, GridSide>;

}  // namespace game
