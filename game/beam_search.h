// A beam search from one board: at each depth, only the best-scored boards go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/board_table.h"
#include "game/solver_bounds.h"

namespace game {

struct BeamSettings {
    int width = 256;       // boards kept at each depth
    GuideWeights weights;  // how boards are scored
    int max_depth = 250;   // the longest win it looks for: it gives up beyond that
    // A fixed pseudo-random amount up to `noise` added to each board's score, drawn from the
    // board and the seed: beams with other seeds keep other boards among near ties, which the
    // long offline searches use to try many beams of one mix. 0 for none.
    int noise = 0;
    std::uint32_t seed = 0;
};

// Expands the kept boards of one depth with every click, drops repeats within the depth, keeps
// the `width` best by GuideScore (ties in the order they were made) and goes one deeper, until a
// click wins. Work is counted in clicks tried, and Run can stop after any click and go on later:
// the same settings and total work always give the same state, whatever the slices.
class BeamSearch {
  public:
    BeamSearch(const SolverBoard& start, int level, const BeamSettings& settings);

    // Works for at most `budget` units; returns the units used (less only when it finished).
    std::int64_t Run(std::int64_t budget);

    // Won, or given up: nothing left at some depth, or no win within max_depth clicks.
    bool Finished() const { return finished_; }
    bool Won() const { return !solution_.empty() || start_.Won(); }
    // The clicks of the win in order, as cell numbers; empty unless Won.
    const std::vector<std::uint8_t>& Solution() const { return solution_; }
    // Before a win, the first click on the way to the best board of the deepest depth reached;
    // -1 before the first depth is complete.
    int LeadingMove() const;
    int Depth() const { return static_cast<int>(layer_starts_.size()); }
    std::size_t Bytes() const;

  private:
    struct Node {
        SolverBoard board;
        int score = 0;
        std::uint32_t order = 0;   // when it was made: the tie-break, so results are fixed
        std::uint32_t parent = 0;  // index in the depth above
        std::uint8_t move = 0;     // the click from the parent
    };

    void Start();
    int Score(const SolverBoard& board) const;
    void TryClick();
    void NextDepth();
    std::vector<std::uint8_t> PathTo(int parent_index) const;

    SolverBoard start_;
    int level_;
    BeamSettings settings_;
    bool started_ = false;
    bool finished_ = false;
    std::vector<std::uint8_t> solution_;

    std::vector<Node> layer_;       // the kept boards of the current depth, best first
    std::vector<Node> candidates_;  // their children so far
    BoardTable seen_;               // the children so far, to drop repeats
    std::size_t parent_ = 0;        // the next board of layer_ to expand
    int move_ = 0;                  // and its next click
    std::uint32_t made_ = 0;
    // For each depth from 1, the parent and click of each kept board: the paths back.
    std::vector<std::uint32_t> links_;
    std::vector<std::size_t> layer_starts_;
};

}  // namespace game
