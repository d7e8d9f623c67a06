// One counted click on the board: the chain of animated quarter turns, the count and the win.
#include "game/play_turn.h"

#include "display/cell_drawing.h"
#include "display/overlays.h"
#include "game/game_state.h"
#include "game/new_game.h"
#include "game/turn_rules.h"
#include "platform/screen.h"

namespace game {
namespace {

constexpr int FullTurn = 360;

// Shows the quarter turn frame by frame, presenting each, and stores the cell's new angle. The
// colour follows the frame's angle, so a cell shows green only in a frame at the solved angle.
void AnimateQuarterTurn(const QuarterTurn& turn) {
    int angle = turn.from_angle;
    for (int frame = 1; frame <= FramesPerQuarterTurn; ++frame) {
        angle += DegreesPerFrame;
        if (angle >= FullTurn) angle = 0;
        display::DrawCellAt(turn.column, turn.row, angle, false);
        platform::PresentScreen();
    }
    Board[turn.column][turn.row] = turn.to_angle;
}

}  // namespace

void PlayTurn(int column, int row) {
    // The whole chain is known before the first frame; the animation only shows it.
    const std::vector<QuarterTurn> turns = ChainOfTurns(Board, Level, column, row);
    display::RedrawBoard(Board);
    ++MoveCount;
    display::DrawCellAt(column, row, Board[column][row], true);
    platform::PresentScreen();
    for (const QuarterTurn& turn : turns) AnimateQuarterTurn(turn);
    ShowMoveCount();
    display::RedrawBoard(Board);
    if (AllCellsSolved(Board)) {
        display::ShowWinMessage();
        GameWon = 1;
    }
    platform::PresentScreen();
}

}  // namespace game
