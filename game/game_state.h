// The process-wide game state: the board and the few values around it.
#pragma once

#include <cstdint>

#include "display/board_geometry.h"

namespace game {

using display::BoardSide;
using display::SolvedAngle;

// Cell angles in degrees clockwise from up; only these four are ever stored.
inline constexpr int AngleUp = 0;
inline constexpr int AngleRight = 90;
inline constexpr int AngleDown = 180;
inline constexpr int AngleLeft = 270;

inline constexpr int LayoutCount = 12;
inline constexpr int MaxLevel = 8;

inline display::CellGrid Board{};
inline int LayoutId = 0;
inline int Level = 0;
inline int MoveCount = 0;
inline std::uint8_t GameWon = 0;
inline std::uint8_t AboutShown = 0;

// Every game value back to 0, as at the very start of the process.
void ResetGameState();

}  // namespace game
