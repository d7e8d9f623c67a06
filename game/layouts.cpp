// The twelve starting patterns, in menu order.
#include "game/layouts.h"

#include <array>

namespace game {
namespace {

// Both members view string literals, so the table owns no memory and the views stay valid for the
// whole run.
struct Layout {
    std::string_view name;
    // One string per board row from the top, one character per column: X is solved.
    std::array<std::string_view, BoardSide> rows;
};

// The position here is the layout id, so moving an entry changes what an id deals and names.
constexpr std::array<Layout, LayoutCount> Layouts{{
    {"Default", {"......", "......", "......", "......", "......", "......"}},
    {"Border", {"XXXXXX", "X....X", "X....X", "X....X", "X....X", "XXXXXX"}},
    {"Point", {"......", "......", "..XX..", "..XX..", "......", "......"}},
    {"Circle", {"..XX..", ".X..X.", "X....X", "X....X", ".X..X.", "..XX.."}},
    {"Cross", {"..XX..", "..XX..", "XXXXXX", "XXXXXX", "..XX..", "..XX.."}},
    {"St.Andrew's Cross", {"X....X", ".X..X.", "..XX..", "..XX..", ".X..X.", "X....X"}},
    {"Chess Board I", {".X.X.X", "X.X.X.", ".X.X.X", "X.X.X.", ".X.X.X", "X.X.X."}},
    {"Chess Board II", {"X.X.X.", ".X.X.X", "X.X.X.", ".X.X.X", "X.X.X.", ".X.X.X"}},
    {"Lines vertical I", {".X.X.X", ".X.X.X", ".X.X.X", ".X.X.X", ".X.X.X", ".X.X.X"}},
    {"Lines vertical II", {"X.X.X.", "X.X.X.", "X.X.X.", "X.X.X.", "X.X.X.", "X.X.X."}},
    {"Lines horizontal I", {"......", "XXXXXX", "......", "XXXXXX", "......", "XXXXXX"}},
    {"Lines horizontal II", {"XXXXXX", "......", "XXXXXX", "......", "XXXXXX", "......"}},
}};

// Guards both table lookups below, so an id of -1 or 12 never indexes the array.
bool Known(int layout_id) { return layout_id >= 0 && layout_id < LayoutCount; }

}  // namespace

std::string_view LayoutName(int layout_id) {
    return Known(layout_id) ? Layouts[layout_id].name : std::string_view{};
}

// Writes only the X cells and leaves the others as they were, so a caller that wants the bare
// pattern passes a cleared board, as NewGame does.
void ApplyLayout(int layout_id, CellGrid& board) {
    if (!Known(layout_id)) return;
    const Layout& layout = Layouts[layout_id];
    for (int row = 0; row < BoardSide; ++row) {
        for (int column = 0; column < BoardSide; ++column) {
            // The text is read row first but the grid is stored column first: the first X of Chess
            // Board I, row 0 and column 1, sets board[1][0].
            if (layout.rows[row][column] == 'X') board[column][row] = SolvedAngle;
        }
    }
}

}  // namespace game
