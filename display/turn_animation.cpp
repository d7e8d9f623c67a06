// A click's quarter turns shown frame by frame, each frame presented.
#include "display/turn_animation.h"

#include "display/cell_drawing.h"
#include "platform/screen.h"

namespace display {

void AnimateTurns(const std::vector<game::QuarterTurn>& turns) {
    for (const game::QuarterTurn& turn : turns) {
        int angle = turn.from_angle;
        for (int frame = 1; frame <= FramesPerQuarterTurn; ++frame) {
            angle += DegreesPerFrame;
            if (angle >= game::FullTurn) angle = 0;
            DrawCellAt(turn.column, turn.row, angle, false);
            platform::PresentScreen();
        }
    }
}

}  // namespace display
