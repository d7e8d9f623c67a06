// The keyboard's cell on the board: the one Space or Return plays.
#pragma once

#include <optional>

#include "display/game_words.h"
#include "platform/window.h"

namespace shell {

// A cell of the board by its column and row, each from 0.
struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The cursor after one of the drawing screen's keys: an arrow moves it one cell and stops at
// the board's edge, Home and End take it to the first and last cell of its row, and any other
// key leaves it where it is.
Cell MoveCursor(Cell cursor, platform::ScreenKey key);

// The side of the board a cursor key heads for: where the cursor stays when it is there
// already. None for the keys that do not move the cursor.
std::optional<display::Edge> EdgeAhead(platform::ScreenKey key);

// Frames the cursor's cell for the player and puts a reader's focus there.
void ShowCursor(Cell cursor);
// No cell framed and none focused, for as long as something covers the board.
void HideCursor();

}  // namespace shell
