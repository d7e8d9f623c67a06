// The About box and the win message, drawn over the board into the back buffer.
#include "display/overlays.h"

#include <cmath>

#include "display/board_geometry.h"
#include "platform/screen.h"

namespace display {
namespace {

constexpr int Black = 0;
constexpr int White = 0xFFFFFF;

// The panel's width is a third less than the board's, worked out in floating point.
int PanelWidth() { return static_cast<int>(std::lround(BoardWidth / 1.5)); }
int FrameWidth() { return static_cast<int>(std::lround(BoardWidth / 1.5 + 2.0)); }

}  // namespace

void ShowAboutBox() {
    const int text_x = BoardWidth / 3;
    platform::BeginScreenDrawing();
    platform::FillBox(BoardWidth / 4 - 1, ScreenHeight / 4 - 1, FrameWidth(), ScreenHeight / 3 + 2,
                      Black);
    platform::FillBox(BoardWidth / 4, ScreenHeight / 4, PanelWidth(), ScreenHeight / 3, White);
    platform::SetTextColour(0, 0, 0);
    platform::SetTextPosition(text_x, 65);
    platform::DrawTextString("      Tumblet");
    platform::SetTextPosition(text_x, 85);
    platform::DrawTextString("  Version 0.6a");
    platform::SetTextPosition(text_x, 100);
    platform::DrawTextString("        Norvik");
    platform::EndScreenDrawing();
}

void ShowWinMessage() {
    platform::BeginScreenDrawing();
    platform::SetTextPosition(45, 85);
    platform::DrawTextString(" You have won! ");
    platform::EndScreenDrawing();
}

}  // namespace display
