// Iterative deepening on the lower bound: wins proved shortest, for boards near enough a win.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/goal_ball.h"
#include "game/solver_board.h"

namespace game {

// Depth-first search under a growing limit on the clicks (IDA*): a branch is cut where its
// clicks so far plus LowerBound pass the limit, and when no win fits, the limit grows to the
// smallest value that was cut. Since the bound never overestimates, the first win found is a
// shortest one, and each limit that runs out proves that every win needs more clicks. A table
// of boards already searched, with the clicks proved not to suffice from them, cuts repeats
// (clicks on distant cells can come in either order); it has a fixed size and keeps the newest
// entry where two collide, which loses speed, never correctness.
//
// With a GoalBall of the level, boards inside it have their exact distance and every board
// outside it more than its radius, which cuts the last clicks of every branch.
//
// Work is counted in clicks tried, and Run can stop after any click and go on later; results
// depend on the total work only.
class ExactSearch {
  public:
    ExactSearch(const SolverBoard& start, int level, int table_bits,
                const GoalBall* ball = nullptr);

    std::int64_t Run(std::int64_t budget);

    // A win was found or no win exists (the latter only for boards that cannot be won).
    bool Finished() const { return finished_; }
    bool Won() const { return won_; }
    const std::vector<std::uint8_t>& Solution() const { return solution_; }
    // Every win from the start needs at least this many clicks.
    int ProvenBound() const { return proven_; }
    std::size_t Bytes() const;

  private:
    struct Child {
        SolverBoard board;
        int bound = 0;
        int order = 0;  // guide score, then the click: tries promising clicks first
        std::uint8_t move = 0;
    };
    struct Frame {
        SolverBoard board;
        std::array<Child, SolverCells> children;
        int tried = 0;  // clicks tried so far to make the children, one unit of work each
        int count = 0;
        int next = 0;  // the next child to search
    };
    struct Entry {
        SolverBoard board;
        int no_win_within = -1;
    };

    void Push(const SolverBoard& board);
    void TryClick(Frame& frame);
    int BoundOf(const SolverBoard& board) const;
    void Remember(const SolverBoard& board, int no_win_within);
    void FinishLimit();

    SolverBoard start_;
    int level_;
    int table_bits_;
    const GoalBall* ball_;
    bool finished_ = false;
    bool won_ = false;
    int proven_ = 0;
    int limit_ = 0;
    int next_limit_ = 0;
    std::vector<std::uint8_t> solution_;
    std::vector<Frame> stack_;
    std::vector<std::uint8_t> path_;
    std::vector<Entry> table_;
};

}  // namespace game
