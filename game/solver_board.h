// The board as the hint search keeps it: two bits a played cell, the quarter turns still needed.
#pragma once

#include <array>
#include <cstdint>

#include "game/board.h"

namespace game {

// The grid the rules work on. It is named here alone, so that a new name for the board type is
// a change of this one line.
using RulesGrid = CellGrid;

inline constexpr int SolverSide = BoardSide;
inline constexpr int SolverCells = SolverSide * SolverSide;
inline constexpr int SolverMinLevel = 1;
inline constexpr int SolverMaxLevel = 8;
inline constexpr int SolverLayouts = 12;  // the starting layouts, numbered as layouts.h does

// A played cell as one number, column * 6 + row: the order in which the grid stores them.
constexpr int CellIndex(int column, int row) { return column * SolverSide + row; }
constexpr int CellColumn(int cell) { return cell / SolverSide; }
constexpr int CellRow(int cell) { return cell % SolverSide; }

// Directions in quarter turns clockwise from up, as the arrows point.
inline constexpr int DirectionUp = 0;
inline constexpr int DirectionRight = 1;
inline constexpr int DirectionDown = 2;
inline constexpr int DirectionLeft = 3;

// The way a cell's arrow points when it still needs `turns` quarter turns to point down.
constexpr int DirectionOf(int turns) { return (DirectionDown - turns) & 3; }

// The played neighbour one step in a direction, or -1 past the edge.
constexpr int NeighbourOf(int cell, int direction) {
    const int column = CellColumn(cell);
    const int row = CellRow(cell);
    switch (direction) {
        case DirectionUp:
            return row > 0 ? cell - 1 : -1;
        case DirectionRight:
            return column < SolverSide - 1 ? cell + SolverSide : -1;
        case DirectionDown:
            return row < SolverSide - 1 ? cell + 1 : -1;
        default:
            return column > 0 ? cell - SolverSide : -1;
    }
}

namespace solver_detail {
// The cell a chain steps to from `cell` when that cell still needs `turns` turns: a table, as the
// chain reads it once per step in the search's innermost loop.
constexpr std::array<std::array<std::int8_t, 4>, SolverCells> MakeStepTable() {
    std::array<std::array<std::int8_t, 4>, SolverCells> table{};
    for (int cell = 0; cell < SolverCells; ++cell) {
        for (int turns = 0; turns < 4; ++turns) {
            table[cell][turns] = static_cast<std::int8_t>(NeighbourOf(cell, DirectionOf(turns)));
        }
    }
    return table;
}
inline constexpr auto StepTable = MakeStepTable();
}  // namespace solver_detail

// Each played cell as the clockwise quarter turns (0 to 3) that would bring its arrow down, kept
// as two planes of 36 bits: bit `cell` of `ones` is the count's 1 bit, of `twos` its 2 bit. The
// won board is all zero, a quarter turn of a cell takes one from its count modulo 4, and a
// whole board's counts can be read with a few mask operations.
struct SolverBoard {
    std::uint64_t ones = 0;
    std::uint64_t twos = 0;

    int TurnsLeft(int cell) const {
        return static_cast<int>((ones >> cell & 1) | (twos >> cell & 1) << 1);
    }
    void SetTurnsLeft(int cell, int turns) {
        const std::uint64_t bit = std::uint64_t{1} << cell;
        ones = (turns & 1) ? ones | bit : ones & ~bit;
        twos = (turns & 2) ? twos | bit : twos & ~bit;
    }
    // One quarter turn clockwise: the count less one, 0 becoming 3.
    void TurnOnce(int cell) {
        const std::uint64_t bit = std::uint64_t{1} << cell;
        if ((ones & bit) == 0) twos ^= bit;
        ones ^= bit;
    }
    // The cell the cell's arrow points at, or -1 off the board.
    int PointsAt(int cell) const { return solver_detail::StepTable[cell][TurnsLeft(cell)]; }
    bool Won() const { return (ones | twos) == 0; }

    friend bool operator==(const SolverBoard&, const SolverBoard&) = default;
};

// A click on a played cell at the level, as the rules play it: follows the arrows and turns up
// to `level` cells. Returns how many cells it turned (0 when the first arrow leaves the board).
inline int Click(SolverBoard& board, int cell, int level) {
    int at = cell;
    int turned = 0;
    while (turned < level) {
        const int next = board.PointsAt(at);
        if (next < 0) break;
        board.TurnOnce(next);
        at = next;
        ++turned;
    }
    return turned;
}

// The quarter turns the whole board still needs, at least (each cell its own count).
int TotalTurnsLeft(const SolverBoard& board);

// The board of a grid (its 36 played cells; the rest of the grid is never played), and back.
SolverBoard FromGrid(const RulesGrid& grid);
RulesGrid ToGrid(const SolverBoard& board);

// The starting board of a layout, as a new game deals it.
SolverBoard LayoutBoard(int layout_id);

// A 64-bit mix of the board, for hash tables.
std::uint64_t BoardHash(const SolverBoard& board);

}  // namespace game
