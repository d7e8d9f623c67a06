// Iterative deepening on the lower bound: wins proved shortest, for boards near enough a win.
#include "game/exact_search.h"

#include <algorithm>
#include <limits>

#include "game/solver_bounds.h"

namespace game {
namespace {

constexpr int NoLimit = std::numeric_limits<int>::max();
// No board needs more clicks than this: beyond it a search has nothing left to prove.
constexpr int LongestUseful = 1000;
// The plain estimate orders the children; the bound alone ties too often to be a guide.
constexpr GuideWeights OrderWeights{};

}  // namespace

ExactSearch::ExactSearch(const SolverBoard& start, int level, int table_bits, const GoalBall* ball)
    : start_(start),
      level_(level),
      table_bits_(table_bits),
      ball_(ball != nullptr && ball->Level() == level ? ball : nullptr) {
    proven_ = BoundOf(start_);
    if (start_.Won()) {
        finished_ = true;
        won_ = true;
    }
}

std::size_t ExactSearch::Bytes() const {
    return stack_.capacity() * sizeof(Frame) + table_.capacity() * sizeof(Entry) + path_.capacity();
}

int ExactSearch::BoundOf(const SolverBoard& board) const {
    int bound = LowerBound(board, level_);
    if (ball_ != nullptr) {
        const int distance = ball_->Distance(board);
        if (distance >= 0) return distance;
        bound = std::max(bound, ball_->Radius() + 1);
    }
    if (!table_.empty()) {
        const Entry& entry = table_[BoardHash(board) & (table_.size() - 1)];
        if (entry.no_win_within >= 0 && entry.board == board) {
            bound = std::max(bound, entry.no_win_within + 1);
        }
    }
    return bound;
}

void ExactSearch::Remember(const SolverBoard& board, int no_win_within) {
    Entry& entry = table_[BoardHash(board) & (table_.size() - 1)];
    if (entry.board == board && entry.no_win_within >= no_win_within) return;
    entry = {board, no_win_within};
}

void ExactSearch::Push(const SolverBoard& board) {
    Frame& frame = stack_.emplace_back();
    frame.board = board;
}

// One more click of the top board's children; the last one sorts them.
void ExactSearch::TryClick(Frame& frame) {
    const int move = frame.tried++;
    SolverBoard child = frame.board;
    if (Click(child, move, level_) > 0 &&
        std::none_of(frame.children.begin(), frame.children.begin() + frame.count,
                     [&](const Child& other) { return other.board == child; })) {
        frame.children[frame.count++] = {child, BoundOf(child),
                                         GuideScore(child, level_, OrderWeights),
                                         static_cast<std::uint8_t>(move)};
    }
    if (frame.tried < SolverCells) return;
    std::sort(frame.children.begin(), frame.children.begin() + frame.count,
              [](const Child& a, const Child& b) {
                  if (a.bound != b.bound) return a.bound < b.bound;
                  if (a.order != b.order) return a.order < b.order;
                  return a.move < b.move;
              });
}

void ExactSearch::FinishLimit() {
    // The whole tree under the limit is searched: every win needs more than `limit_` clicks,
    // and the smallest cut value is the next candidate length.
    if (next_limit_ == NoLimit || next_limit_ > LongestUseful) {
        finished_ = true;
        return;
    }
    proven_ = next_limit_;
}

std::int64_t ExactSearch::Run(std::int64_t budget) {
    if (finished_) return 0;
    if (table_.empty()) {
        table_.resize(std::size_t{1} << table_bits_);
        // Deep enough for the longest level-1 wins; a deeper search grows it.
        stack_.reserve(128);
    }
    std::int64_t used = 0;
    while (used < budget && !finished_) {
        if (stack_.empty()) {
            Push(start_);
            limit_ = proven_;
            next_limit_ = NoLimit;
            path_.clear();
        }
        Frame& frame = stack_.back();
        if (frame.tried < SolverCells) {
            TryClick(frame);
            ++used;
            continue;
        }
        const int depth = static_cast<int>(stack_.size()) - 1;
        if (frame.next == frame.count) {
            Remember(frame.board, limit_ - depth);
            stack_.pop_back();
            if (!path_.empty()) path_.pop_back();
            if (stack_.empty()) FinishLimit();
            continue;
        }
        const Child& child = frame.children[frame.next++];
        if (child.board.Won()) {
            solution_ = path_;
            solution_.push_back(child.move);
            won_ = true;
            finished_ = true;
            proven_ = static_cast<int>(solution_.size());
            break;
        }
        // The child's bound may have grown since the frame was made, as the table learns.
        const int cost = depth + 1 + std::max(child.bound, BoundOf(child.board));
        if (cost > limit_) {
            next_limit_ = std::min(next_limit_, cost);
            continue;
        }
        // Pushing grows the stack, which may move the frame the child lives in.
        const SolverBoard next = child.board;
        path_.push_back(child.move);
        Push(next);
    }
    return used;
}

}  // namespace game
