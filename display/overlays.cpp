// The boxes and the win message drawn over the board into the back buffer: the About box, How
// to play and the win message.
#include "display/overlays.h"

#include <cmath>
#include <span>
#include <string>

#include "display/board_geometry.h"
#include "platform/screen.h"

namespace display {
namespace {

constexpr int Black = 0;
constexpr int White = 0xFFFFFF;

// The About box's panel is a third narrower than the board, worked out in floating point, and
// its frame a pixel wider on either side.
int AboutFrameWidth() { return static_cast<int>(std::lround(BoardWidth / 1.5 + 2.0)); }

struct Line {
    int y;
    const char* text;
};
constexpr Line AboutLines[] = {
    {65, "      Tumblet"}, {85, "  Version 0.6a"}, {100, "        Norvik"}};

// How to play covers the board but for a 2-pixel rim, so that it stays above the band below.
// Its twelve lines stand 15 pixels apart, as the screen's font is fitted to, 3 pixels inside
// the panel above and below. In that font the longest line is 169 pixels wide at most, at the
// 13-pixel size that a larger desktop font comes down to, which leaves 11 pixels to spare on
// the panel.
constexpr int HowToPlayRim = 2;
constexpr int HowToPlayTextX = 8;
constexpr Line HowToPlayLines[] = {
    {6, "How to play"},
    {21, "A click follows the cell's"},
    {36, "arrow and turns the cell"},
    {51, "it reaches a quarter turn,"},
    {66, "then follows that cell's"},
    {81, "new arrow, and so on: the"},
    {96, "level is how many cells"},
    {111, "one click may turn."},
    {126, "Win: every arrow down."},
    {141, "Tab, arrows, Space: play."},
    {156, "Ctrl+Z undo, Ctrl+Y redo."},
    {171, "Escape or a click: close."},
};

constexpr const char* WinText = " You have won! ";

// A reader hears the words without the blanks that place them on the screen.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A white panel inside a one-pixel black frame of the given outer size, with black lines of
// text from text_x; the lines' words go to readers as what is drawn over the board.
void ShowFramedLines(int x, int y, int width, int height, int text_x, std::span<const Line> lines) {
    platform::BeginScreenDrawing();
    platform::FillBox(x, y, width, height, Black);
    platform::FillBox(x + 1, y + 1, width - 2, height - 2, White);
    platform::SetTextColour(0, 0, 0);
    std::string words;
    for (const Line& line : lines) {
        platform::SetTextPosition(text_x, line.y);
        platform::DrawTextString(line.text);
        words += (words.empty() ? "" : "\n") + Trimmed(line.text);
    }
    platform::EndScreenDrawing();
    platform::SetScreenOverlayText(words);
}

}  // namespace

void ShowAboutBox() {
    ShowFramedLines(BoardWidth / 4 - 1, ScreenHeight / 4 - 1, AboutFrameWidth(),
                    ScreenHeight / 3 + 2, BoardWidth / 3, AboutLines);
}

void ShowHowToPlay() {
    const int side = BoardWidth - 2 * HowToPlayRim;
    ShowFramedLines(HowToPlayRim, HowToPlayRim, side, side, HowToPlayTextX, HowToPlayLines);
}

std::string AboutWords() {
    std::string words;
    for (const Line& line : AboutLines) {
        words += (words.empty() ? "About: " : ", ") + Trimmed(line.text);
    }
    return words;
}

// The lines wrap sentences, so a reader hears them run on after the title.
std::string HowToPlayWords() {
    std::string words = Trimmed(HowToPlayLines[0].text) + ":";
    for (const Line& line : std::span(HowToPlayLines).subspan(1)) words += " " + Trimmed(line.text);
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
