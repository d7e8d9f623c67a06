// Undo and Redo of the current game's moves: each shown at once, without the turns' animation.
#pragma once

#include "game/game.h"
#include "shell/session.h"

namespace shell {

// Keeps the move just made from the game before it, so that it can be undone; whatever was
// undone before can no longer be redone.
void RecordMove(Session& session, const game::Game& before);

// Takes back the latest move still made: the board, the move count and the win as they were
// before it. Nothing without a move to take back.
void UndoMove(Session& session);
// Makes the move taken back last again: its board, count and win, the win message included.
// Nothing without a move to make again.
void RedoMove(Session& session);

// A fresh history for a game just dealt: nothing to undo or redo.
void ForgetMoves(Session& session);

}  // namespace shell
