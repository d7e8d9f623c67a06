// A beam search from one board: at each depth, only the best-scored boards go on.
#include "game/beam_search.h"

#include <algorithm>
#include <bit>

namespace game {
namespace {

// A link packs the parent's index above the click's 8 bits, so parent indices, and with them the
// width, must fit in the other 24.
constexpr int MoveBits = 8;
constexpr std::uint32_t MoveMask = (1u << MoveBits) - 1;

// Room for every child of a full depth at most half full.
int TableBits(int width) {
    // bit_width gives a power of two above the doubled count: 1024 gives 11 bits, so 2048 slots.
    // Insert's three-quarters limit is then out of reach, and a false from it means a repeat.
    const std::uint64_t children = std::uint64_t(width) * SolverCells * 2;
    return std::max(10, static_cast<int>(std::bit_width(children)));
}

}  // namespace

BeamSearch::BeamSearch(const SolverBoard& start, int level, const BeamSettings& settings)
    : start_(start), level_(level), settings_(settings), seen_(TableBits(settings.width)) {
    if (start_.Won() || settings_.max_depth <= 0) finished_ = true;
}

// Lower is better. The noise is a penalty from 0 to `noise` that hangs on the board and seed
// alone, so equal boards score alike.
int BeamSearch::Score(const SolverBoard& board) const {
    const int score = GuideScore(board, level_, settings_.weights);
    if (settings_.noise <= 0) return score;
    const std::uint64_t draw = BoardHash({board.ones ^ settings_.seed, board.twos});
    return score + static_cast<int>(draw % static_cast<std::uint64_t>(settings_.noise + 1));
}

void BeamSearch::Start() {
    // Everything the search will hold, at once: its memory is then fixed from the first slice.
    started_ = true;
    const std::size_t width = static_cast<std::size_t>(settings_.width);
    layer_.reserve(width);
    candidates_.reserve(width * SolverCells);
    links_.reserve(width * static_cast<std::size_t>(std::max(settings_.max_depth, 0)));
    layer_starts_.reserve(static_cast<std::size_t>(std::max(settings_.max_depth, 0)));
    seen_.Reserve();
    layer_.push_back({start_, Score(start_), made_++, 0, 0});
}

std::int64_t BeamSearch::Run(std::int64_t budget) {
    std::int64_t used = 0;
    if (!started_ && !finished_) Start();
    while (used < budget && !finished_) {
        // Going deeper costs no budget. If a layer's last click spends the budget, the next Run
        // opens with NextDepth.
        if (parent_ == layer_.size()) {
            NextDepth();
            continue;
        }
        TryClick();
        ++used;
    }
    return used;
}

void BeamSearch::TryClick() {
    const std::size_t parent = parent_;
    const int move = move_;
    // The cursor moves on before the click is tried, so every return below leaves it at the next
    // click.
    if (++move_ == SolverCells) {
        move_ = 0;
        ++parent_;
    }
    SolverBoard child = layer_[parent].board;
    if (Click(child, move, level_) == 0) return;
    // The first win met ends the search, one click longer than Depth(), without being scored.
    if (child.Won()) {
        solution_ = PathTo(static_cast<int>(parent));
        solution_.push_back(static_cast<std::uint8_t>(move));
        finished_ = true;
        return;
    }
    if (!seen_.Insert(child)) return;
    candidates_.push_back({child, Score(child), made_++, static_cast<std::uint32_t>(parent),
                           static_cast<std::uint8_t>(move)});
}

void BeamSearch::NextDepth() {
    // The next depth's children would be wins longer than max_depth.
    if (candidates_.empty() || Depth() + 1 >= settings_.max_depth) {
        finished_ = true;
        return;
    }
    // Orders differ within a depth, so the result never rests on how the unstable sorts leave
    // ties.
    const auto better = [](const Node& a, const Node& b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    };
    const std::size_t width = static_cast<std::size_t>(settings_.width);
    if (candidates_.size() > width) {
        std::nth_element(candidates_.begin(), candidates_.begin() + width, candidates_.end(),
                         better);
        candidates_.resize(width);
    }
    std::sort(candidates_.begin(), candidates_.end(), better);
    layer_starts_.push_back(links_.size());
    // Entry i of this stretch describes layer_[i], so it must follow the sorted order. Parent 5
    // and click 3 give 5 * 256 + 3 = 1283.
    for (const Node& node : candidates_) links_.push_back(node.parent << MoveBits | node.move);
    // Copied, not swapped, so that each vector keeps the capacity it was given at the start.
    layer_.assign(candidates_.begin(), candidates_.end());
    candidates_.clear();
    seen_.Clear();
    parent_ = 0;
    move_ = 0;
}

// Walks back from layer_[index], filling the path from its end. With layer_starts_ {0, 256}, index
// 4 reads links_[260]; if that holds 1283, path[1] is 3 and links_[5] is read next.
std::vector<std::uint8_t> BeamSearch::PathTo(int index) const {
    std::vector<std::uint8_t> path(layer_starts_.size());
    for (std::size_t depth = layer_starts_.size(); depth-- > 0;) {
        const std::uint32_t link = links_[layer_starts_[depth] + static_cast<std::size_t>(index)];
        path[depth] = static_cast<std::uint8_t>(link & MoveMask);
        index = static_cast<int>(link >> MoveBits);
    }
    return path;
}

// Index 0 is the best board because NextDepth sorts the layer; the answer can change with each new
// depth.
int BeamSearch::LeadingMove() const {
    if (!solution_.empty()) return solution_.front();
    if (layer_starts_.empty()) return -1;
    return PathTo(0).front();
}

std::size_t BeamSearch::Bytes() const {
    return (layer_.capacity() + candidates_.capacity()) * sizeof(Node) + seen_.Bytes() +
           links_.capacity() * sizeof(std::uint32_t) +
           layer_starts_.capacity() * sizeof(std::size_t);
}

}  // namespace game
