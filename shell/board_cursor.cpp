// The keyboard's cell on the board: the one Space or Return plays.
#include "shell/board_cursor.h"

#include <algorithm>

#include "display/board_geometry.h"
#include "platform/window.h"

namespace shell {

// Moves a copy of the cursor, so that OnScreenKey can compare the two and skip ShowCursor when an
// edge stopped the step.
CellCursor MoveCursor(CellCursor cursor, int key) {
    constexpr int Last = display::BoardSide - 1;
    switch (key) {
        case platform::CursorUpKey:
            // Each arrow clamps only the side it moves towards, so the cursor passed in must
            // already lie on the board.
            cursor.row = std::max(cursor.row - 1, 0);
            break;
        case platform::CursorDownKey:
            cursor.row = std::min(cursor.row + 1, Last);
            break;
        case platform::CursorLeftKey:
            cursor.column = std::max(cursor.column - 1, 0);
            break;
        case platform::CursorRightKey:
            cursor.column = std::min(cursor.column + 1, Last);
            break;
        case platform::CursorHomeKey:
            cursor.column = 0;
            break;
        case platform::CursorEndKey:
            cursor.column = Last;
            break;
        // PressKey would change nothing here; OnScreenKey plays it beforehand.
        default:
            break;
    }
    return cursor;
}

}  // namespace shell
