// The words a screen reader hears for the board's cells.
#include "display/cell_words.h"

#include <array>

#include "display/board_geometry.h"
#include "display/overlays.h"
#include "platform/screen.h"

namespace display {
namespace {

// Angles between the four stored ones only occur mid-turn; they read as the quarter they
// are turning from.
const char* Direction(int angle) {
    static constexpr const char* Words[] = {"up", "right", "down", "left"};
    const int quarter =
        ((angle % game::FullTurn + game::FullTurn) % game::FullTurn) / game::QuarterTurnDegrees;
    return Words[quarter];
}

std::string Place(int column, int row) {
    return "Row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

std::string Arrow(int angle) {
    return std::string("arrow ") + Direction(angle) +
           (angle == game::SolvedAngle ? ", green" : ", red");
}

// A step through the history jumps from one board to another at once, so only where the two
// differ is told, not how the chain got there.
std::string StepWords(const char* step, int move, const game::CellGrid& from,
                      const game::CellGrid& to) {
    std::string cells;
    int cell_count = 0;
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            if (from[column][row] == to[column][row]) continue;
            cells +=
                (cells.empty() ? ": " : "; ") + Place(column, row) + ": " + Arrow(to[column][row]);
            ++cell_count;
        }
    }
    std::string words = std::string(step) + ": move " + std::to_string(move) + ", ";
    if (cell_count == 0) return words + "no cell changed.";
    return words + std::to_string(cell_count) + (cell_count == 1 ? " cell" : " cells") +
           " changed" + cells + ".";
}

}  // namespace

std::string UndoWords(int undone_move, const game::CellGrid& from, const game::CellGrid& to) {
    return StepWords("Undone", undone_move, from, to);
}

std::string RedoWords(int redone_move, const game::CellGrid& from, const game::CellGrid& to,
                      bool won) {
    std::string words = StepWords("Redone", redone_move, from, to);
    if (won) words += " " + WinWords();
    return words;
}

std::string CellName(int column, int row, int angle) {
    return Place(column, row) + ": " + Arrow(angle);
}

std::string TurnWords(const std::vector<game::QuarterTurn>& turns, int move_count, bool won) {
    std::string words = "Move " + std::to_string(move_count) + ", ";
    if (turns.empty()) {
        words += "no cell turned";
    } else {
        std::array<std::array<bool, game::GridSide>, game::GridSide> told{};
        std::string cells;
        std::size_t cell_count = 0;
        for (const game::QuarterTurn& turn : turns) {
            bool& seen = told[turn.column][turn.row];
            cells += (cells.empty() ? ": " : "; ") + Place(turn.column, turn.row) +
                     (seen ? " again: " : ": ") + Arrow(turn.to_angle);
            if (!seen) ++cell_count;
            seen = true;
        }
        const std::string cells_word = cell_count == 1 ? " cell" : " cells";
        if (cell_count == turns.size()) {
            words += std::to_string(cell_count) + cells_word + " turned";
        } else {
            words += std::to_string(turns.size()) + " turns of " + std::to_string(cell_count) +
                     cells_word;
        }
        words += cells;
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
