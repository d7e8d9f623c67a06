// The board as the hint search keeps it: two bits a played cell, the quarter turns still needed.
#include "game/solver_board.h"

#include <bit>

#include "game/game.h"
#include "game/layouts.h"

namespace game {

// The search keeps its own short names for these, so that its header needs only the board.
static_assert(SolverMaxLevel == MaxLevel);
static_assert(SolverLayouts == LayoutCount);

namespace {

constexpr int FullTurnQuarters = FullTurn / QuarterTurnDegrees;

}  // namespace

int TotalTurnsLeft(const SolverBoard& board) {
    return std::popcount(board.ones) + 2 * std::popcount(board.twos);
}

SolverBoard FromGrid(const RulesGrid& grid) {
    SolverBoard board;
    for (int cell = 0; cell < SolverCells; ++cell) {
        const int quarters = grid[CellColumn(cell)][CellRow(cell)] / QuarterTurnDegrees;
        board.SetTurnsLeft(cell, (SolvedAngle / QuarterTurnDegrees - quarters) & 3);
    }
    return board;
}

RulesGrid ToGrid(const SolverBoard& board) {
    RulesGrid grid{};
    for (int cell = 0; cell < SolverCells; ++cell) {
        const int quarters =
            (SolvedAngle / QuarterTurnDegrees - board.TurnsLeft(cell) + FullTurnQuarters) & 3;
        grid[CellColumn(cell)][CellRow(cell)] = quarters * QuarterTurnDegrees;
    }
    return grid;
}

SolverBoard LayoutBoard(int layout_id) {
    RulesGrid grid{};
    ApplyLayout(layout_id, grid);
    return FromGrid(grid);
}

std::uint64_t BoardHash(const SolverBoard& board) {
    // A multiply-xorshift mix of both planes.
    std::uint64_t hash = board.ones * 0x9E3779B97F4A7C15ull;
    hash ^= (board.twos + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

}  // namespace game
