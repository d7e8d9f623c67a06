// Drawing one cell at any angle, normal or pressed, and redrawing the whole board.
#include "display/cell_drawing.h"

#include "display/cell_images.h"
#include "display/cell_words.h"
#include "platform/screen.h"

namespace display {

// Cells lie on a fixed grid, so column 2, row 3 is drawn at x 64, y 96. The background sprite goes
// down first and the arrow rotor is drawn over it.
void DrawCellAt(int column, int row, int angle, bool pressed) {
    const int x = CellSize * column;
    const int y = CellSize * row;
    const bool green = angle == game::SolvedAngle;
    const int background =
        pressed ? (green ? GreenPressed : RedPressed) : (green ? GreenBack : RedBack);
    const int rotor = green ? GreenArrowRotor : ArrowRotor;
    platform::DrawSprite(background, x, y);
    // Cells of one colour share one rotor number, so the angle has to be set again before each
    // draw.
    platform::SetRotorAngle(rotor, angle);
    platform::BeginRotors();
    platform::DrawRotor(rotor, x, y);
    platform::EndRotors();
}

void RedrawBoard(const game::CellGrid& board) {
    for (int column = 0; column < game::BoardSide; ++column) {
        for (int row = 0; row < game::BoardSide; ++row)
            DrawCellAt(column, row, board[column][row], false);
    }
    DescribeBoard(board);
}

}  // namespace display
