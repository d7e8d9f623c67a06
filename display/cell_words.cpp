// The words a screen reader hears for the board's cells.
#include "display/cell_words.h"

#include "display/board_geometry.h"
#include "display/overlays.h"
#include "platform/screen.h"

namespace display {
namespace {

// Angles between the four stored ones only occur mid-turn; they read as the quarter they
// are turning from.
const char* Direction(int angle) {
    static constexpr const char* Words[] = {"up", "right", "down", "left"};
    const int quarter = ((angle % 360 + 360) % 360) / 90;
    return Words[quarter];
}

}  // namespace

std::string CellName(int column, int row, int angle) {
    return "Row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
           ": arrow " + Direction(angle) + (angle == game::SolvedAngle ? ", green" : ", red");
}

std::string TurnWords(const game::CellGrid& before, const game::CellGrid& after, int move_count,
                      bool won) {
    std::string cells;
    int turned = 0;
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            if (before[column][row] == after[column][row]) continue;
            cells += (turned == 0 ? ": " : "; ") + CellName(column, row, after[column][row]);
            ++turned;
        }
    }
    std::string words = "Move " + std::to_string(move_count) + ", ";
    if (turned == 0) {
        words += "no cell turned";
    } else {
        words += std::to_string(turned) + (turned == 1 ? " cell" : " cells") + " turned" + cells;
    }
    words += ".";
    if (won) words += " " + WinWords();
    return words;
}

void DescribeBoard(const game::CellGrid& board) {
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            platform::NameScreenArea(CellSize * column, CellSize * row, CellSize, CellSize,
                                     CellName(column, row, board[column][row]));
        }
    }
    platform::SetScreenOverlayText("");
}

}  // namespace display
