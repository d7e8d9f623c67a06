// A fixed-size open-addressing set of boards, emptied in O(1) between uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/solver_board.h"

namespace game {

// A set of boards in a table of a fixed power-of-two size, allocated on the first insert. It is
// emptied by moving to a new generation rather than by clearing, since the beam search empties
// it once per depth. Inserts into a full table fail, so it never grows.
class BoardTable {
  public:
    explicit BoardTable(int size_bits) : size_bits_(size_bits) {}

    // True when the board was not in the set and is now; false when it was, or the table is full.
    bool Insert(const SolverBoard& board);
    void Clear();
    // Allocates the table now rather than at the first insert.
    void Reserve();
    std::size_t Bytes() const {
        return keys_.capacity() * sizeof(SolverBoard) + stamps_.capacity() * sizeof(std::uint32_t);
    }

  private:
    int size_bits_;
    std::uint32_t generation_ = 1;
    std::size_t count_ = 0;
    std::vector<SolverBoard> keys_;
    std::vector<std::uint32_t> stamps_;  // the generation an entry was written in
};

}  // namespace game
