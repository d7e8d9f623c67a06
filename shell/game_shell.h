// Start-up, the event loop and shutdown of the game.
#pragma once

#include "shell/session.h"

namespace shell {

inline constexpr const char* WindowTitle = "Tumblet v0.6a (Linux)";
inline constexpr int SidePanelWidth = 100;
inline constexpr int IdleSleepMs = 10;

// Starts the game and runs it until the player quits; the process ends with exit code 0.
[[noreturn]] void RunGame();
// The same in a session the caller owns, so that a test can look at it once the game ends.
[[noreturn]] void RunGame(Session& session);

// One pass of the event loop: sample the cursor, take one event, dispatch, common tail; or,
// while a hint's question is open and no input waits, one slice of its thinking.
void RunOnePass(Session& session);

}  // namespace shell
