// The words a screen reader hears about the game as a whole: its goal, how it stands, a new
// game, and the keyboard's cursor meeting the board's edge.
#pragma once

#include <string>

#include "game/game.h"

namespace display {

// How the game is won, in one sentence, and how a press plays: the board's description.
std::string GoalWords();

// How the game stands: "<board>, level <n>, <m> moves, <k> of 36 arrows down.", and the win
// once it is won. The status key says it, and the board's name carries it.
std::string StatusWords(const game::Game& game);

// What a reader hears after the board's name as the focus enters it: how the game stands and,
// until it is won, what is to be done.
std::string ScreenStatusWords(const game::Game& game);

// "New game: <board>, level <n>." for a game just dealt.
std::string NewGameWords(const game::Game& game);

// The side of the board that the keyboard's cursor could not move past.
enum class Edge { Top, Bottom, Left, Right };
// "Top edge." and so on: the cursor stays where it was.
std::string EdgeWords(Edge edge);

// "Cursor on <cell name>.": where the keyboard's cursor went, told among moves that came too
// fast to be heard one by one.
std::string CursorWords(int column, int row, int angle);

}  // namespace display
