// The words a screen reader hears for a hint: the cell to play next and how far the win is.
#pragma once

#include <string>

namespace display {

// "Hint: row r, column c, n moves to win.", rows and columns counted from 1: the first move of a
// whole way to the win, of n moves with that one.
std::string HintWords(int column, int row, int moves_to_win);

// The cell that looked best when the time for thinking was up, with no whole way to the win
// found from it yet: said as only that, so that no player counts on it.
std::string FirstMoveHintWords(int column, int row);

// A hint asked for once the game is won: nothing is left to play.
std::string WonHintWords();

}  // namespace display
