// A way back onto a recorded win: a short breadth-first search from the board to any board
// along the record's wins at the level.
#include "game/record_rejoin.h"

#include <algorithm>
#include <tuple>

namespace game {
namespace {

// A strict order that says nothing about nearness to the win. Start sorts by it and Find searches
// by it, so both must keep using the same one.
bool Before(const SolverBoard& a, const SolverBoard& b) {
    return std::tie(a.ones, a.twos) < std::tie(b.ones, b.twos);
}

}  // namespace

RejoinSearch::RejoinSearch(const SolverBoard& start, int level, int depth)
    : start_(start), level_(level), depth_(depth) {}

// Counts reserved capacity rather than elements in use, since that is what the vectors hold.
std::size_t RejoinSearch::Bytes() const {
    std::size_t bytes = points_.capacity() * sizeof(RecordPoint) + solution_.capacity();
    for (const std::vector<Node>& layer : layers_) bytes += layer.capacity() * sizeof(Node);
    return bytes;
}

// The lower bound is the first of equal boards, which Start's sort made the one with the shortest
// rest. The pointer is into points_ and lasts only while that vector is unchanged.
const RecordPoint* RejoinSearch::Find(const SolverBoard& board) const {
    const auto found = std::lower_bound(points_.begin(), points_.end(), board,
                                        [](const RecordPoint& point, const SolverBoard& wanted) {
                                            return Before(point.board, wanted);
                                        });
    return found != points_.end() && found->board == board ? &*found : nullptr;
}

// Runs once, from the first Run. It leaves two layers, the start as the only parent and an empty
// one for its children, because TryClick and Run take the last layer but one as parents.
void RejoinSearch::Start() {
    started_ = true;
    points_ = RecordPointsOf(level_);
    // Of boards that lie on several wins, the one with the shortest rest comes first.
    std::sort(points_.begin(), points_.end(), [](const RecordPoint& a, const RecordPoint& b) {
        if (!(a.board == b.board)) return Before(a.board, b.board);
        const int a_rest = static_cast<int>(RecordedWins()[a.win].length) - a.step;
        const int b_rest = static_cast<int>(RecordedWins()[b.win].length) - b.step;
        return a_rest < b_rest;
    });
    layers_.push_back({Node{start_, 0, 0}});
    // A start already on a recorded win needs no clicks to get there, so its rest alone is the
    // first solution.
    if (const RecordPoint* point = Find(start_)) Offer(0, 0, *point);
    if (depth_ <= 0) finished_ = true;
    layers_.emplace_back();
}

// The layer number is also the number of clicks made, so the path is sized at once and filled from
// its end by following parents up to the start.
std::vector<std::uint8_t> RejoinSearch::PathTo(std::size_t layer, std::size_t index) const {
    std::vector<std::uint8_t> path(layer);
    for (; layer > 0; --layer) {
        const Node& node = layers_[layer][index];
        path[layer - 1] = node.move;
        index = node.parent;
    }
    return path;
}

// Two clicks to a board at step 5 of a 12-click win total 2 + 7 = 9; a solution of 9 or fewer
// already held stays.
void RejoinSearch::Offer(std::size_t layer, std::size_t index, const RecordPoint& point) {
    const std::size_t length =
        layer + static_cast<std::size_t>(RecordedWins()[point.win].length - point.step);
    if (!solution_.empty() && length >= solution_.size()) return;
    solution_ = PathTo(layer, index);
    const std::vector<std::uint8_t> rest = RestFrom(point);
    solution_.insert(solution_.end(), rest.begin(), rest.end());
}

void RejoinSearch::TryClick() {
    const std::size_t from = layers_.size() - 2;
    const std::size_t parent = parent_;
    const int move = move_;
    // The cursor moves on before the click is tried, so the early returns below cannot make the
    // next call repeat it.
    if (++move_ == SolverCells) {
        move_ = 0;
        ++parent_;
    }
    SolverBoard child = layers_[from][parent].board;
    // A click that turns no cell leaves the board unchanged and adds no node, though Run still
    // counts it.
    if (Click(child, move, level_) == 0) return;
    std::vector<Node>& next = layers_.back();
    next.push_back({child, static_cast<std::uint32_t>(parent), static_cast<std::uint8_t>(move)});
    // A won child is a complete solution without the record, kept only when shorter than the one
    // held.
    if (child.Won()) {
        if (solution_.empty() || from + 1 < solution_.size())
            solution_ = PathTo(from + 1, next.size() - 1);
        return;
    }
    if (const RecordPoint* point = Find(child)) Offer(from + 1, next.size() - 1, *point);
}

// Returns the clicks tried, which is below the budget only once the search has finished. A later
// call resumes at the stored parent and move.
std::int64_t RejoinSearch::Run(std::int64_t budget) {
    std::int64_t used = 0;
    if (!started_ && !finished_) Start();
    while (used < budget && !finished_) {
        const std::size_t from = layers_.size() - 2;
        if (parent_ == layers_[from].size()) {
            // A depth done; a win already found is at most as long as anything deeper could be.
            const std::size_t reached = layers_.size() - 1;
            // With depth 2 done, a solution of 3 clicks ends the search, as the next layer cannot
            // give fewer than 3.
            if (static_cast<int>(reached) >= depth_ ||
                (!solution_.empty() && solution_.size() <= reached + 1)) {
                finished_ = true;
                break;
            }
            // The layer just filled becomes the parents, so the cursor restarts at its first
            // board.
            layers_.emplace_back();
            parent_ = 0;
            move_ = 0;
            continue;
        }
        TryClick();
        ++used;
    }
    return used;
}

}  // namespace game
