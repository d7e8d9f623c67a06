// How far a board is from the win: a bound no solution beats, and the estimate the searches steer
// by.
#include "game/solver_bounds.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace game {
namespace {

using Mask = std::uint64_t;

// Sets of cells as 36-bit masks, bit `cell` for each cell.
constexpr Mask MaskWhere(bool (*keep)(int cell)) {
    Mask mask = 0;
    for (int cell = 0; cell < SolverCells; ++cell) {
        if (keep(cell)) mask |= Mask{1} << cell;
    }
    return mask;
}
constexpr Mask AllCells = MaskWhere([](int) { return true; });
constexpr Mask TopRow = MaskWhere([](int cell) { return CellRow(cell) == 0; });
constexpr Mask BottomRow = MaskWhere([](int cell) { return CellRow(cell) == SolverSide - 1; });
constexpr Mask RightColumn = MaskWhere([](int cell) { return CellColumn(cell) == SolverSide - 1; });

// Each cell given its neighbour's bit: the one above, below, to the left, to the right.
constexpr Mask FromAbove(Mask mask) { return (mask << 1) & ~TopRow & AllCells; }
constexpr Mask FromBelow(Mask mask) { return (mask >> 1) & ~BottomRow; }
constexpr Mask FromLeft(Mask mask) { return (mask << SolverSide) & AllCells; }
constexpr Mask FromRight(Mask mask) { return mask >> SolverSide; }

int Count(Mask mask) { return std::popcount(mask); }

// The cells by their count of turns left: at least 1, at least 2, exactly 3.
struct Counts {
    Mask some;
    Mask two_up;
    Mask three;
};
Counts CountsOf(const SolverBoard& board) {
    return {board.ones | board.twos, board.twos, board.ones & board.twos};
}

int ForcedEnds(const Counts& counts) {
    return Count(counts.some & BottomRow) + Count(counts.two_up & RightColumn) +
           Count(counts.three & TopRow);
}

// A neighbour points at a cell now or on its way down when it is the cell above (every arrow
// ends pointing down), the left one with a turn left (it passes right), the right one with 3
// left (it points left now) or the one below with 2 or more (it passes up). So only cells of
// the top row can be starved.
Mask Starved(const Counts& counts) {
    return counts.some & TopRow & ~FromLeft(counts.some) & ~FromRight(counts.three) &
           ~FromBelow(counts.two_up);
}

// A greedy set of starved cells no two of which share a neighbour; in the top row two cells
// share one exactly when they are two columns apart.
int StarvedCircles(Mask starved) {
    Mask chosen = 0;
    for (Mask rest = starved; rest != 0; rest &= rest - 1) {
        const Mask cell = rest & -rest;
        if ((chosen & (cell >> 2 * SolverSide)) == 0) chosen |= cell;
    }
    return Count(chosen);
}

}  // namespace

int LowerBound(const SolverBoard& board, int level) {
    const Counts counts = CountsOf(board);
    const int needed = TotalTurnsLeft(board) + 4 * StarvedCircles(Starved(counts));
    return std::max(ForcedEnds(counts), (needed + level - 1) / level);
}

BoardShape ShapeOf(const SolverBoard& board) {
    const Counts counts = CountsOf(board);
    // The remaining turns that lead into each cell, as a sum of three one-bit masks: from the
    // left a neighbour with 2 or 3 left (its way on is right), from above one with any left
    // (down), from below one with 3 (up).
    const Mask a = FromLeft(counts.two_up);
    const Mask b = FromAbove(counts.some);
    const Mask c = FromBelow(counts.three);
    const Mask entries_odd = a ^ b ^ c;                    // the sum's 1 bit
    const Mask entries_two = (a & b) | (a & c) | (b & c);  // its 2 bit
    const Mask entries_three = entries_odd & entries_two;
    // Surplus: entries beyond the cell's own turns left, by its count.
    const Mask none_left = ~counts.some & AllCells;
    const Mask one_left = board.ones & ~board.twos;
    const Mask two_left = board.twos & ~board.ones;
    BoardShape shape;
    shape.turns = TotalTurnsLeft(board);
    shape.forced_ends = ForcedEnds(counts);
    shape.surplus_exits = Count(entries_odd & none_left) + 2 * Count(entries_two & none_left) +
                          Count(entries_two & one_left) + Count(entries_three & one_left) +
                          Count(entries_three & two_left);
    shape.starved = Count(Starved(counts));
    return shape;
}

int GuideScore(const SolverBoard& board, int level, const GuideWeights& weights) {
    const BoardShape shape = ShapeOf(board);
    return level * (weights.forced_ends * shape.forced_ends +
                    weights.surplus_exits * shape.surplus_exits + weights.starved * shape.starved) +
           weights.turns * shape.turns;
}

}  // namespace game
