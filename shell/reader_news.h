// What screen readers are told of the game: every move once and in order, new games, the
// board's edge and the game's status. A reader speaks what it is told in turn, and a key
// pressed meanwhile cuts its speech short, so news is held while more input waits and told
// once the player has stopped, joined into one report that ends at the real count.
#pragma once

#include <string>

#include "game/game.h"
#include "shell/session.h"

namespace shell {

// Holds the news of a move just played.
void TellMove(Session& session, const game::Move& move);
// Holds words of their own: a new game, the edge, the status.
void TellWords(Session& session, std::string words);
// The keyboard's cursor has moved. On its own a reader hears the cell it reaches as it takes the
// focus; during a burst, where the cursor went is told in its place among the burst's news.
void NoteCursorMove(Session& session);

// At the end of every pass: once no message waits, tells what is held, in one report, and gives
// the board's status words for readers to find; while messages wait, keeps holding.
void TellHeldNews(Session& session);
// Tells what is held at once, waiting or not: for words about to be told another way, which
// must come after it.
void TellHeldNewsNow(Session& session);

}  // namespace shell
