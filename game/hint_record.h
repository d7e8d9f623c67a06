// The record: the shortest win found offline from each of the 96 starts, and lookups in it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/hint_move.h"

namespace game {

// One start (a layout at a level) and the shortest win known from it. `bound` is the most clicks
// that every win is proved to need; `optimal` says that the win is proved shortest.
struct RecordedWin {
    int layout_id = 0;
    int level = 0;
    int length = 0;
    int bound = 0;
    bool optimal = false;
    std::string_view moves;  // two digits a click: column, row
};

// The 96 starts, layout by layout and level by level within each.
std::span<const RecordedWin> RecordedWins();

std::vector<std::uint8_t> CellsOf(const RecordedWin& win);

// The record used as an opening book: where the board lies on a recorded win at the level (the
// start itself or any board along the win), the rest of that win, the shortest where several
// pass through it. The rest of a win proved shortest is proved shortest too: a shorter way from
// a board along it would shorten the whole.
struct BookAnswer {
    std::vector<std::uint8_t> rest;
    bool optimal = false;
};
std::optional<BookAnswer> LookUpBook(const SolverBoard& board, int level);

// Every board along the recorded wins of a level (the won board left out), and where it lies.
struct RecordPoint {
    SolverBoard board;
    int win = 0;   // index in RecordedWins()
    int step = 0;  // clicks of that win played to reach it
};
std::vector<RecordPoint> RecordPointsOf(int level);
// The rest of the recorded win from the point on.
std::vector<std::uint8_t> RestFrom(const RecordPoint& point);

}  // namespace game
