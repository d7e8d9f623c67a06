// The moves of the current game that can be taken back and made again, as a value.
#pragma once

#include <vector>

#include "game/game.h"

namespace game {

// Keeps whole games, not the clicks between them: a click cannot be worked back from the board
// it left, since two boards can lead to the same one, and a move that turned nothing still
// counted. A default History is that of a game just dealt: nothing to undo or redo.
struct History {
    std::vector<Game> undoable;  // the game before each move still made, the latest last
    std::vector<Game> redoable;  // the game after each move taken back, the next to redo last
    friend bool operator==(const History&, const History&) = default;
};

// Where a step back or forth leads: the game then current, and the history from there.
struct HistoryStep {
    Game game;
    History history;
};

// The history once a move has been made from the game before it: the move can be undone, and
// what had been undone can no longer be redone, since the game has gone another way.
History AfterMove(History history, const Game& before);

// The game before the latest move still made, with the current game kept for a redo. With no
// move left to undo, the current game and the history as they are.
HistoryStep Undo(History history, const Game& current);
// The game after the move undone last, with the current game kept for an undo. With nothing
// left to redo, the current game and the history as they are.
HistoryStep Redo(History history, const Game& current);

bool CanUndo(const History& history);
bool CanRedo(const History& history);

}  // namespace game
