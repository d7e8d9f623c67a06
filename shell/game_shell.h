// Start-up, the event loop and shutdown of the game.
#pragma once

namespace shell {

inline constexpr const char* WindowTitle = "Tumblet v0.6a (Linux)";
inline constexpr int SidePanelWidth = 100;
inline constexpr int IdleSleepMs = 10;

// Starts the game and runs it until the player quits; the process ends with exit code 0.
[[noreturn]] void RunGame();

// One pass of the event loop: sample the cursor, take one event, dispatch, common tail.
void RunOnePass();

}  // namespace shell
