// Where the board lies on the drawing screen: the cells' size in pixels and the screen's size.
#pragma once

#include "game/board.h"

namespace display {

inline constexpr int CellSize = 32;
inline constexpr int BoardWidth = CellSize * game::BoardSide;  // 192: also the screen's width
inline constexpr int ScreenHeight = 212;                       // the drawing screen's height

}  // namespace display
