// The About box and the win message, drawn over the board into the back buffer.
#include "display/overlays.h"

#include <cmath>
#include <string>

#include "display/board_geometry.h"
#include "platform/screen.h"

namespace display {
namespace {

constexpr int Black = 0;
constexpr int White = 0xFFFFFF;

// The panel's width is a third less than the board's, worked out in floating point.
int PanelWidth() { return static_cast<int>(std::lround(BoardWidth / 1.5)); }
int FrameWidth() { return static_cast<int>(std::lround(BoardWidth / 1.5 + 2.0)); }

struct Line {
    int y;
    const char* text;
};
constexpr Line AboutLines[] = {
    {65, "      Tumblet"}, {85, "  Version 0.6a"}, {100, "        Norvik"}};
constexpr const char* WinText = " You have won! ";

// A reader hears the words without the blanks that place them on the screen.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void ShowAboutBox() {
    const int text_x = BoardWidth / 3;
    platform::BeginScreenDrawing();
    platform::FillBox(BoardWidth / 4 - 1, ScreenHeight / 4 - 1, FrameWidth(), ScreenHeight / 3 + 2,
                      Black);
    platform::FillBox(BoardWidth / 4, ScreenHeight / 4, PanelWidth(), ScreenHeight / 3, White);
    platform::SetTextColour(0, 0, 0);
    std::string words;
    for (const Line& line : AboutLines) {
        platform::SetTextPosition(text_x, line.y);
        platform::DrawTextString(line.text);
        words += (words.empty() ? "" : "\n") + Trimmed(line.text);
    }
    platform::EndScreenDrawing();
    platform::SetScreenOverlayText(words);
}

std::string AboutWords() {
    std::string words;
    for (const Line& line : AboutLines) {
        words += (words.empty() ? "About: " : ", ") + Trimmed(line.text);
    }
    return words;
}

std::string WinWords() { return Trimmed(WinText); }

void ShowWinMessage() {
    platform::BeginScreenDrawing();
    platform::SetTextPosition(45, 85);
    platform::DrawTextString(WinText);
    platform::EndScreenDrawing();
    platform::SetScreenOverlayText(Trimmed(WinText));
}

}  // namespace display
