// A click the hint suggests: a played cell, by column and row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/solver_board.h"

namespace game {

// A played cell, column and row 0 to 5: a cell the keyboard cursor can reach and Space plays.
struct HintMove {
    int column = 0;
    int row = 0;
    friend bool operator==(const HintMove&, const HintMove&) = default;
};

inline HintMove MoveOfCell(int cell) { return {CellColumn(cell), CellRow(cell)}; }

inline std::vector<HintMove> MovesOfCells(std::span<const std::uint8_t> cells) {
    std::vector<HintMove> moves;
    moves.reserve(cells.size());
    for (const std::uint8_t cell : cells) moves.push_back(MoveOfCell(cell));
    return moves;
}

// Whether the clicks, played on the grid through the rules' own chain of turns, win with the
// last click and not before (the game takes no click after a win). Only played cells count.
bool WinsByTheRules(RulesGrid board, int level, std::span<const HintMove> moves);

}  // namespace game
