// One counted click on the board: the chain of animated quarter turns, the count and the win.
#pragma once

namespace game {

inline constexpr int FramesPerQuarterTurn = 9;
inline constexpr int DegreesPerFrame = 10;

// Plays the click on (column, row), row 0 to 6; the caller has checked that the game is
// neither won nor covered by the About box.
void PlayTurn(int column, int row);

}  // namespace game
