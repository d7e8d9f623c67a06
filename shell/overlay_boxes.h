// The boxes over the board, About and How to play: opened from the Help menu, cleared by the
// next press or by Escape.
#pragma once

#include "shell/session.h"

namespace shell {

// Draws the box over whatever the board shows, the win message or another box included, and
// tells readers its words wherever the focus is. The keyboard's cursor is not framed over it.
// The common tail presents it.
void ShowBox(Session& session, Box box);

// Draws the board again over the box that is shown, presents it, and tells readers that the
// box has closed; nothing without a box.
void ClearBox(Session& session);

// The box forgotten, with nothing drawn: for whoever draws the board over it. The keyboard's
// cursor shows again.
void ForgetBox(Session& session);

}  // namespace shell
