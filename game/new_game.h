// Starting a game afresh, and writing the move count into the side panel.
#pragma once

namespace game {

// A fresh board of the chosen layout, no moves, not won; drawn but not presented.
void NewGame();

// Writes MoveCount in decimal into the move label.
void ShowMoveCount();

}  // namespace game
