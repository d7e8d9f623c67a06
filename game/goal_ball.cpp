// Every board within a few clicks of the win, with its exact distance: a search backwards from it.
#include "game/goal_ball.h"

#include "game/solver_predecessors.h"

namespace game {
namespace {

constexpr std::uint8_t Empty = 0xFF;

}  // namespace

GoalBall::GoalBall(int level, int radius, int table_bits) : level_(level) {
    const std::size_t size = std::size_t{1} << table_bits;
    keys_.resize(size);
    distances_.assign(size, Empty);
    std::vector<SolverBoard> frontier{SolverBoard{}};
    Insert(SolverBoard{}, 0);
    for (int distance = 1; distance <= radius; ++distance) {
        std::vector<SolverBoard> next;
        bool full = false;
        for (const SolverBoard& board : frontier) {
            ForEachPredecessor(board, level, [&](const SolverBoard& before, int) {
                if (full) return;
                if (count_ >= size / 4 * 3) {
                    full = true;
                    return;
                }
                if (Insert(before, distance)) next.push_back(before);
            });
        }
        // A layer cut short would make "not in the ball" a false claim about its distance.
        if (full) break;
        radius_ = distance;
        frontier.swap(next);
    }
}

bool GoalBall::Insert(const SolverBoard& board, int distance) {
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t slot = BoardHash(board) & mask;; slot = (slot + 1) & mask) {
        if (distances_[slot] == Empty) {
            keys_[slot] = board;
            distances_[slot] = static_cast<std::uint8_t>(distance);
            ++count_;
            return true;
        }
        if (keys_[slot] == board) return false;
    }
}

int GoalBall::Distance(const SolverBoard& board) const {
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t slot = BoardHash(board) & mask; distances_[slot] != Empty;
         slot = (slot + 1) & mask) {
        if (keys_[slot] == board) {
            const int distance = distances_[slot];
            // Boards of the layer that was cut short are not counted at all.
            return distance <= radius_ ? distance : -1;
        }
    }
    return -1;
}

}  // namespace game
