// A fixed-size open-addressing set of boards, emptied in O(1) between uses.
#include "game/board_table.h"

namespace game {

void BoardTable::Reserve() {
    if (!keys_.empty()) return;
    const std::size_t size = std::size_t{1} << size_bits_;
    keys_.resize(size);
    stamps_.assign(size, 0);
}

bool BoardTable::Insert(const SolverBoard& board) {
    Reserve();
    const std::size_t size = keys_.size();
    // At most three quarters full, so that probes stay short.
    if (count_ >= size / 4 * 3) return false;
    const std::size_t mask = size - 1;
    for (std::size_t slot = BoardHash(board) & mask;; slot = (slot + 1) & mask) {
        if (stamps_[slot] != generation_) {
            stamps_[slot] = generation_;
            keys_[slot] = board;
            ++count_;
            return true;
        }
        if (keys_[slot] == board) return false;
    }
}

void BoardTable::Clear() {
    count_ = 0;
    if (++generation_ == 0) {
        // After 2^32 generations the stamps would repeat: start them afresh.
        stamps_.assign(stamps_.size(), 0);
        generation_ = 1;
    }
}

}  // namespace game
