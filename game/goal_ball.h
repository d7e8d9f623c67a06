// Every board within a few clicks of the win, with its exact distance: a search backwards from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/solver_board.h"

namespace game {

// The boards from which the win is at most `radius` clicks away, found breadth first through
// ForEachPredecessor, each with its distance. Outside it, every board is more than `radius`
// clicks from the win, which makes it the strongest bound there is for a search that gets close:
// the exact search uses it to prove longer wins shortest. It grows about tenfold per click
// (some 5 million boards at radius 6), so it is built for offline proofs, not for a hint.
class GoalBall {
  public:
    // Builds the ball; `table_bits` sizes its table (it stops growing when the table is three
    // quarters full, and then reports a smaller radius).
    GoalBall(int level, int radius, int table_bits);

    // The exact clicks from the board to the win, or -1 when more than Radius().
    int Distance(const SolverBoard& board) const;
    int Radius() const { return radius_; }
    int Level() const { return level_; }
    std::size_t Size() const { return count_; }

  private:
    bool Insert(const SolverBoard& board, int distance);

    int level_;
    int radius_ = 0;
    std::size_t count_ = 0;
    std::vector<SolverBoard> keys_;
    std::vector<std::uint8_t> distances_;  // Empty marks a free slot
};

}  // namespace game
