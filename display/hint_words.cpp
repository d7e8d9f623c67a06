// The words a screen reader hears for a hint: the cell to play next and how far the win is.
#include "display/hint_words.h"

namespace display {
namespace {

// The cell in the words a reader hears for the cursor's cell, lower case after "Hint:".
std::string Place(int column, int row) {
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

}  // namespace

std::string HintWords(int column, int row, int moves_to_win) {
    return "Hint: " + Place(column, row) + ", " + std::to_string(moves_to_win) +
           (moves_to_win == 1 ? " move" : " moves") + " to win.";
}

std::string FirstMoveHintWords(int column, int row) {
    return "Hint: " + Place(column, row) + ", a first move; no whole way to the win found yet.";
}

std::string WonHintWords() { return "The game is already won."; }

}  // namespace display
