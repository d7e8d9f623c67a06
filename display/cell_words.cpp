// The words a screen reader hears for the board's cells and for the moves played on them.
#include "display/cell_words.h"

#include <algorithm>
#include <array>
#include <utility>

#include "display/board_geometry.h"
#include "display/overlays.h"
#include "platform/screen.h"

namespace display {
namespace {

// Angles between the four stored ones only occur mid-turn; they read as the quarter they
// are turning from.
const char* Direction(int angle) {
    static constexpr const char* Words[] = {"up", "right", "down", "left"};
    // C++ % keeps the sign of its left operand, so a full turn is added and the remainder taken
    // again to keep the index from going negative. With a full turn of 360 and quarters of 90, -90
    // becomes 270 and reads as "left", while 135 divides down to 1 and reads as "right".
    const int quarter =
        ((angle % game::FullTurn + game::FullTurn) % game::FullTurn) / game::QuarterTurnDegrees;
    return Words[quarter];
}

// Grid indexes start at 0 and spoken numbers at 1: column 0, row 2 is told as "Row 3, column 1".
std::string Place(int column, int row) {
    return "Row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

std::string Arrow(int angle) {
    // The colour tests the angle as given, without the wrapping Direction does, which is the same
    // test DrawCellAt uses to pick the green images.
    return std::string("arrow ") + Direction(angle) +
           (angle == game::SolvedAngle ? ", green" : ", red");
}

// A step through the history jumps from one board to another at once, so only where the two
// differ is told, not how the chain got there.
std::string StepWords(const char* step, int move, const game::CellGrid& from,
                      const game::CellGrid& to) {
    // The cells are gathered apart from the opening words because their count, known only after
    // the loops, is spoken before them.
    std::string cells;
    int cell_count = 0;
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            // Grids are indexed column first, though the loops run row by row to give the order of
            // reading.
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

// "1 cell turned", "3 cells turned", or "5 turns of 2 cells" where some cell turned more than
// once.
std::string TurnCount(std::size_t turns, std::size_t cells) {
    const std::string cells_word = cells == 1 ? " cell" : " cells";
    // Equal counts mean no cell turned twice. Past this line there are more turns than cells, so
    // "turns" can stay plural while the cell word still varies, as in "4 turns of 1 cell".
    if (cells == turns) return std::to_string(cells) + cells_word + " turned";
    return std::to_string(turns) + " turns of " + std::to_string(cells) + cells_word;
}

// Closes the sentence in both cases, so callers pass text without a final period.
std::string Ending(bool won) { return won ? ". " + WinWords() : "."; }

}  // namespace

std::string UndoWords(int undone_move, const game::CellGrid& from, const game::CellGrid& to) {
    return StepWords("Undone", undone_move, from, to);
}

std::string RedoWords(int redone_move, const game::CellGrid& from, const game::CellGrid& to,
                      bool won) {
    std::string words = StepWords("Redone", redone_move, from, to);
    // StepWords has already ended its sentence, so the win needs only a space before it, not
    // Ending.
    if (won) words += " " + WinWords();
    return words;
}

std::string CellName(int column, int row, int angle) {
    return Place(column, row) + ": " + Arrow(angle);
}

std::string TurnWords(const std::vector<game::QuarterTurn>& turns, int move_count, bool won) {
    std::string words = "Move " + std::to_string(move_count) + ", ";
    if (turns.empty()) return words + "no cell turned" + Ending(won);
    std::array<std::array<bool, game::GridSide>, game::GridSide> told{};
    std::string cells;
    std::size_t cell_count = 0;
    for (const game::QuarterTurn& turn : turns) {
        // A reference, so setting it at the end of the pass marks the cell for later turns. Turns
        // of cells A, B, A give a count of 2 and "3 turns of 2 cells", with the third marked
        // "again".
        bool& seen = told[turn.column][turn.row];
        cells += (cells.empty() ? ": " : "; ") + Place(turn.column, turn.row) +
                 (seen ? " again: " : ": ") + Arrow(turn.to_angle);
        if (!seen) ++cell_count;
        seen = true;
    }
    return words + TurnCount(turns.size(), cell_count) + cells + Ending(won);
}

std::string MovesWords(const std::vector<MoveNews>& moves) {
    if (moves.empty()) return {};
    if (moves.size() == 1) {
        return TurnWords(moves.front().turns, moves.front().move_count, moves.front().won);
    }
    // Each cell once, where it first turned, with the angle its last turn left.
    std::vector<std::pair<int, int>> cells;
    // Each turn overwrites its cell's entry, so the last angle wins; only entries of cells listed
    // in cells are read back.
    std::array<std::array<int, game::GridSide>, game::GridSide> angle_now{};
    std::size_t turn_count = 0;
    for (const MoveNews& move : moves) {
        for (const game::QuarterTurn& turn : move.turns) {
            const std::pair<int, int> cell{turn.column, turn.row};
            // The search keeps each cell once without disturbing the order of first turns, which a
            // sorted set would lose.
            if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
            angle_now[turn.column][turn.row] = turn.to_angle;
            ++turn_count;
        }
    }
    // The range comes from the first and last entries alone, so the moves must be in the order
    // they were played.
    std::string words = "Moves " + std::to_string(moves.front().move_count) + " to " +
                        std::to_string(moves.back().move_count) + ", ";
    if (cells.empty()) return words + "no cell turned" + Ending(moves.back().won);
    words += TurnCount(turn_count, cells.size());
    const char* separator = ": ";
    for (const auto& [column, row] : cells) {
        words += separator + CellName(column, row, angle_now[column][row]);
        separator = "; ";
    }
    return words + Ending(moves.back().won);
}

void DescribeBoard(const game::CellGrid& board) {
    for (int row = 0; row < game::BoardSide; ++row) {
        for (int column = 0; column < game::BoardSide; ++column) {
            // The named rectangle is the one DrawCellAt fills for the same cell: column 2, row 1
            // starts at x 64, y 32.
            platform::NameScreenArea(CellSize * column, CellSize * row, CellSize, CellSize,
                                     CellName(column, row, board[column][row]));
        }
    }
    platform::SetScreenOverlayText("");
}

}  // namespace display
