// The words a screen reader hears for the board's cells and for the moves played on them.
#pragma once

#include <string>
#include <vector>

#include "game/board.h"
#include "game/turn_rules.h"

namespace display {

// "Row r, column c: arrow <direction>, <colour>", counting rows and columns from 1; the
// direction is one of up, right, down, left, and the colour that of the cell's images.
std::string CellName(int column, int row, int angle);

// What a move did, for a reader: its number, how many cells turned, each turn in the order it
// happened with the arrow it left, and the win. A cell the chain comes back to is told again
// at each turn, marked as such, so that the last words about a cell are its arrow now.
std::string TurnWords(const std::vector<game::QuarterTurn>& turns, int move_count, bool won);

// What an undo or a redo did, for a reader: "Undone: move n" with the number of the move taken
// back, or "Redone: move n" with that of the move made again, then the cells whose arrows
// differ between the two boards, row by row, each with its arrow now; a redo that brings a
// win back says so.
std::string UndoWords(int undone_move, const game::CellGrid& from, const game::CellGrid& to);
std::string RedoWords(int redone_move, const game::CellGrid& from, const game::CellGrid& to,
                      bool won);
// One move as a reader is told it: its number, its quarter turns in order, and the win.
struct MoveNews {
    int move_count = 0;
    std::vector<game::QuarterTurn> turns;
    bool won = false;
};

// Moves played one after another in one game and told together, as after a burst of presses:
// one move is told by its TurnWords. Several are "Moves <first> to <last>", then how many turns
// of how many cells they made, each cell once, in the order it first turned, with the arrow it
// was left at; a player who pressed faster than the turns could be heard learns what the board
// is now, and the count.
std::string MovesWords(const std::vector<MoveNews>& moves);

// Names the 36 played cells where they lie on the screen, row by row, and drops any overlay
// text: called whenever the board is drawn afresh, over whatever lay on it.
void DescribeBoard(const game::CellGrid& board);

}  // namespace display
