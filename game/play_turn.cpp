// One counted click on the board: the chain of animated quarter turns, the count and the win.
#include "game/play_turn.h"

#include "display/cell_drawing.h"
#include "display/overlays.h"
#include "game/game_state.h"
#include "game/new_game.h"
#include "platform/screen.h"

namespace game {
namespace {

constexpr int FullTurn = 360;

bool OnBoard(int column, int row) {
    return column >= 0 && column < BoardSide && row >= 0 && row < BoardSide;
}

// Moves one cell the way the angle's arrow points.
void Step(int angle, int& column, int& row) {
    switch (angle) {
        case AngleUp:
            --row;
            break;
        case AngleRight:
            ++column;
            break;
        case AngleDown:
            ++row;
            break;
        case AngleLeft:
            --column;
            break;
        default:
            break;
    }
}

// Turns the cell a quarter clockwise, presenting each frame; the colour follows the frame.
void AnimateQuarterTurn(int column, int row) {
    int angle = Board[column][row];
    for (int frame = 1; frame <= FramesPerQuarterTurn; ++frame) {
        angle += DegreesPerFrame;
        if (angle >= FullTurn) angle = 0;
        display::DrawCellAt(column, row, angle, false);
        platform::PresentScreen();
    }
    Board[column][row] = angle;
}

// The game is won once every played cell points down.
bool AllCellsSolved() {
    for (int column = 0; column < BoardSide; ++column) {
        for (int row = 0; row < BoardSide; ++row) {
            if (Board[column][row] != SolvedAngle) return false;
        }
    }
    return true;
}

}  // namespace

void PlayTurn(int column, int row) {
    int chain_column = column, chain_row = row;
    display::RedrawBoard(Board);
    ++MoveCount;
    display::DrawCellAt(column, row, Board[column][row], true);
    platform::PresentScreen();
    for (int step = 1; step <= Level; ++step) {
        Step(Board[chain_column][chain_row], chain_column, chain_row);
        if (!OnBoard(chain_column, chain_row)) break;
        AnimateQuarterTurn(chain_column, chain_row);
    }
    ShowMoveCount();
    display::RedrawBoard(Board);
    if (AllCellsSolved()) {
        display::ShowWinMessage();
        GameWon = 1;
    }
    platform::PresentScreen();
}

}  // namespace game
