// A way back onto a recorded win: a short breadth-first search from the board to any board
// along the record's wins at the level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/hint_record.h"

namespace game {

// A player who followed the hints and then clicked elsewhere is usually a few clicks from some
// board of a recorded win (at level 1, three more of the same click undo a click). This tries
// every board within `depth` clicks and takes the shortest total: the clicks to a recorded
// board and the rest of its win. Work is counted in clicks tried, and Run can stop after any
// click; memory is the boards of `depth` clicks, a few thousand at depth 3.
class RejoinSearch {
  public:
    RejoinSearch(const SolverBoard& start, int level, int depth);

    std::int64_t Run(std::int64_t budget);
    bool Finished() const { return finished_; }
    // A win found so far (the shortest yet); it may still shorten until Finished.
    bool Won() const { return !solution_.empty(); }
    const std::vector<std::uint8_t>& Solution() const { return solution_; }
    std::size_t Bytes() const;

  private:
    struct Node {
        SolverBoard board;
        std::uint32_t parent = 0;  // index in the depth above
        std::uint8_t move = 0;
    };

    void Start();
    void TryClick();
    void Offer(std::size_t layer, std::size_t index, const RecordPoint& point);
    std::vector<std::uint8_t> PathTo(std::size_t layer, std::size_t index) const;
    const RecordPoint* Find(const SolverBoard& board) const;

    SolverBoard start_;
    int level_;
    int depth_;
    bool started_ = false;
    bool finished_ = false;
    std::vector<std::uint8_t> solution_;
    std::vector<RecordPoint> points_;  // sorted by board, for lookups
    std::vector<std::vector<Node>> layers_;
    std::size_t parent_ = 0;
    int move_ = 0;
};

}  // namespace game
