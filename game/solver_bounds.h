// How far a board is from the win: a bound no solution beats, and the estimate the searches steer
// by.
#pragma once

#include "game/solver_board.h"

namespace game {

// A number of clicks that every win from the board needs at least, at the level. It is the
// larger of two counts, each a proof on its own:
// - Forced ends. A cell turned from 1 to 0 turns left points down, from 2 to 1 right, from 3 to 2
//   up; a cell on the matching edge then points off the board, so that turn is the last of its
//   chain. Each chain has one last turn, and each cell makes each of its remaining turns at
//   least once (further turns only add full circles), so every such turn ends a different click.
// - Turns. A click turns at most `level` cells, and the cells need TotalTurnsLeft turns, plus 4
//   for every cell turned a full circle. A cell that still needs turns can only be reached from
//   a neighbour whose arrow points at it; without a full circle a neighbour points only in the
//   directions it passes on its way down. Where no neighbour ever does (a starved cell), one of
//   them has to turn a full circle. Starved cells with no neighbour in common need different
//   circles, so a set of such cells counts one circle each.
int LowerBound(const SolverBoard& board, int level);

// The parts of the estimate, counting each cell's remaining turns only (no full circles). Each
// remaining turn sends the chain on in a known direction (a cell with 3 left sends it up, then
// right, then down; with 2 right, then down; with 1 down), so the turns form a graph in which a
// click is a path, and a turn whose way on leads nowhere useful ends its click.
struct BoardShape {
    int turns = 0;          // TotalTurnsLeft
    int forced_ends = 0;    // turns that send the chain off the board, as in LowerBound
    int surplus_exits = 0;  // turns that send the chain into a cell with no turn left for them
    int starved = 0;        // cells that need turns and that no neighbour will point at
};
BoardShape ShapeOf(const SolverBoard& board);

// Weights of the estimate. A click is a path through the turn graph, so the fewest clicks
// without regard to order are the forced ends plus the surplus exits, each of which must end a
// click; no click makes more than `level` turns; and a starved cell costs a neighbour's full
// circle. Each search in the hint's portfolio uses its own mix, since no one mix steers well
// from every board.
struct GuideWeights {
    int forced_ends = 1;
    int surplus_exits = 1;
    int turns = 1;  // per level: the estimate counts turns / level
    int starved = 0;
};

// The estimate, scaled by the level so that it stays a whole number: smaller is nearer the win.
// It is no bound: a board with a few scattered cells left scores low and can be far from a win.
int GuideScore(const SolverBoard& board, int level, const GuideWeights& weights);

}  // namespace game
