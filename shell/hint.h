// File > Hint (H): the next move towards the win, shown by the keyboard's cursor and told to
// readers, for a player who is stuck. A hint is no move: the count and the history stay.
#pragma once

#include "shell/session.h"

namespace shell {

// The command. A box over the board is cleared first, as Undo clears it, since the cursor's
// frame would not show over it. On a won game readers are told so. On a board that lies on the
// way to the win the latest hint found, its next move is shown at once; otherwise a question is
// opened, which the loop thinks over while no input waits.
void AskForHint(Session& session);

// A question is open.
bool HintThinking(const Session& session);

// One slice of the open question, and once it is answered the hint: the cursor on the move,
// the board focused with its frame, and the words told.
void ThinkAboutHint(Session& session);

// New input has made the open question moot: it is dropped, with its search and its memory,
// and no hint is shown.
void DropHintQuestion(Session& session);

}  // namespace shell
