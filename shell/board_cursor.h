// The keyboard's cell on the board: the one Space or Return plays.
#pragma once

#include "platform/window.h"

namespace shell {

struct CellCursor {
    int column = 0;
    int row = 0;
    bool operator==(const CellCursor&) const = default;
};

// The cursor after one of the drawing screen's keys: an arrow moves it one cell and stops at
// the board's edge, Home and End take it to the first and last cell of its row, and any other
// key leaves it where it is.
CellCursor MoveCursor(CellCursor cursor, platform::ScreenKey key);

}  // namespace shell
