// A click's quarter turns shown frame by frame, each frame presented.
#pragma once

#include <vector>

#include "game/turn_rules.h"

namespace display {

inline constexpr int FramesPerQuarterTurn = 9;
inline constexpr int DegreesPerFrame = 10;

// Turns each cell in nine frames of 10 degrees, in the order given, drawing only the turning
// cell and presenting every frame; the presents pace the animation. The colour follows the
// frame's angle, so a cell shows green only in a frame at the solved angle.
void AnimateTurns(const std::vector<game::QuarterTurn>& turns);

}  // namespace display
