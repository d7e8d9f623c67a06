// The keyboard's cell on the board: the one Space or Return plays.
#include "shell/board_cursor.h"

#include <algorithm>

#include "display/board_geometry.h"
#include "platform/window.h"

namespace shell {

CellCursor MoveCursor(CellCursor cursor, platform::ScreenKey key) {
    constexpr int Last = display::BoardSide - 1;
    switch (key) {
        case platform::ScreenKey::CursorUp:
            cursor.row = std::max(cursor.row - 1, 0);
            break;
        case platform::ScreenKey::CursorDown:
            cursor.row = std::min(cursor.row + 1, Last);
            break;
        case platform::ScreenKey::CursorLeft:
            cursor.column = std::max(cursor.column - 1, 0);
            break;
        case platform::ScreenKey::CursorRight:
            cursor.column = std::min(cursor.column + 1, Last);
            break;
        case platform::ScreenKey::CursorHome:
            cursor.column = 0;
            break;
        case platform::ScreenKey::CursorEnd:
            cursor.column = Last;
            break;
        default:
            break;
    }
    return cursor;
}

}  // namespace shell
