// The random mid-game boards the hint benchmarks ask about: the same boards for the same seed in
// each of them, so that their figures speak of one set of questions.
#pragma once

#include <random>

#include "game/board.h"
#include "game/game.h"
#include "game/layouts.h"

namespace bench {

// A start and 1 to 60 random clicks of played cells: the kind of board a player gets stuck on.
// A board the clicks happen to win is dealt again, since a won board asks nothing.
inline game::Game MidGameBoard(std::mt19937& random, int level) {
    constexpr int MaxRandomClicks = 60;
    for (;;) {
        game::Game game = game::NewGame(static_cast<int>(random() % game::LayoutCount), level);
        const int clicks = 1 + static_cast<int>(random() % MaxRandomClicks);
        for (int click = 0; click < clicks && !game.game_won; ++click) {
            game = game::ClickCell(game, static_cast<int>(random() % game::BoardSide),
                                   static_cast<int>(random() % game::BoardSide))
                       .game;
        }
        if (!game.game_won) return game;
    }
}

// The generator for a level's boards: one sequence a level, so that a level's boards do not
// depend on how many boards the other levels asked for.
inline std::mt19937 MidGameRandom(unsigned seed, int level) {
    return std::mt19937(seed * 1000 + static_cast<unsigned>(level));
}

}  // namespace bench
