// The keyboard's cell on the board: the one Space or Return plays.
#include "shell/board_cursor.h"

#include <algorithm>

#include "display/board_geometry.h"
#include "platform/screen.h"

namespace shell {

// Turns the drawing screen's keys into steps between cells and frames the cell reached. MoveCursor
// clamps rather than wraps, so the event loop can compare the cell it returns with the old one;
// when they are equal, EdgeAhead names the edge to tell the player of.
Cell MoveCursor(Cell cursor, platform::ScreenKey key) {
    constexpr int Last = game::BoardSide - 1;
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

// Goes by the key alone, without the cursor, so the answer means a blocked move only after
// MoveCursor has returned the same cell.
std::optional<display::Edge> EdgeAhead(platform::ScreenKey key) {
    switch (key) {
        case platform::ScreenKey::CursorUp:
            return display::Edge::Top;
        case platform::ScreenKey::CursorDown:
            return display::Edge::Bottom;
        case platform::ScreenKey::CursorLeft:
        case platform::ScreenKey::CursorHome:
            return display::Edge::Left;
        case platform::ScreenKey::CursorRight:
        case platform::ScreenKey::CursorEnd:
            return display::Edge::Right;
        default:
            return std::nullopt;
    }
}

void ShowCursor(Cell cursor) {
    using display::CellSize;
    // The column gives x and the row y: with cells 32 wide, column 2 of row 1 is framed from (64,
    // 32).
    platform::ShowScreenCursor(CellSize * cursor.column, CellSize * cursor.row, CellSize, CellSize);
}

// A rectangle of no size stands for no cursor.
void HideCursor() { platform::ShowScreenCursor(0, 0, 0, 0); }

}  // namespace shell
