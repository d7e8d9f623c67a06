// The search behind a hint: a short way to the win from a board, found a slice at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/beam_search.h"
#include "game/exact_search.h"
#include "game/hint_move.h"
#include "game/hint_portfolio.h"
#include "game/record_rejoin.h"

namespace game {

struct HintOptions {
    bool use_record = true;  // off to measure the live search alone
    // The searches to run; empty for the hint's own (PortfolioFor). The offline record builder
    // runs longer ones through the same object.
    std::span<const SearchStep> portfolio;
};

// A question "how do I win from here?", answered a slice of work at a time so that the event
// loop never waits long: Run does at most the work it is given and returns, and the answer so
// far can be read between slices. Work is counted in clicks tried, not in time, so that the
// same question and the same total work always give the same answer, on any machine and
// however the work was sliced; the caller turns its time into work (hint_bench prints the
// rate: some ten million units a second on a desktop machine) and simply drops the object when
// new input makes the question moot. A cancel flag polled by a search on another thread would
// need that thread, and its answers would depend on timing. Memory stays under HintMemoryCap
// and is all released with the object; nothing is allocated before the first Run.
//
// Where the board lies on a recorded win (a start, or any board along a recorded win from one),
// that win is the answer at once. Otherwise the portfolio of searches for the level runs in
// order and the best win so far is kept; its first step looks for a way back onto the record
// within a few clicks. A caller that keeps asking until its time is up (say a second) gets a
// far shorter win than the first one found, which comes within milliseconds.
class HintSearch {
  public:
    // The board as the rules hold it, at the level (1 to 8; others are taken as the nearest).
    HintSearch(const RulesGrid& board, int level);
    HintSearch(const RulesGrid& board, int level, HintOptions options);
    // With a win already known from this board, as when the player followed the first click of
    // an earlier hint and the rest of it still wins. It is checked, and ignored if it does not.
    HintSearch(const RulesGrid& board, int level, std::span<const HintMove> known_win,
               HintOptions options = {});

    // Works for at most `work` units; returns the units used, fewer only when Finished.
    std::int64_t Run(std::int64_t work);

    // A whole win is known.
    bool HasWin() const { return has_win_; }
    // The win is proved shortest, or every search has run: more work finds nothing.
    bool Finished() const { return finished_; }
    bool ProvedShortest() const { return has_win_ && static_cast<int>(best_.size()) == bound_; }
    // The best win so far, in order; empty when none is known or the board is already won.
    std::vector<HintMove> Win() const { return MovesOfCells(best_); }
    // The first click of the best win; before a win is known, the most promising first click
    // found so far (the caller should say it is only that). Empty only on a won board.
    std::optional<HintMove> FirstMove() const;
    // Every win from the board needs at least this many clicks.
    int LowerBound() const { return bound_; }
    // The most memory the searches have held at once, in bytes.
    std::size_t PeakBytes() const { return peak_bytes_; }

  private:
    void StartStep();
    void EndStep();
    void StartPolishBeam();
    void RunActive(std::int64_t work);
    void Offer(const std::vector<std::uint8_t>& win);
    void Note(std::size_t bytes);

    SolverBoard start_;
    int level_;
    std::vector<std::uint8_t> best_;
    bool has_win_ = false;
    bool finished_ = false;
    int bound_ = 0;
    int fallback_ = -1;
    bool use_record_ = true;
    std::size_t peak_bytes_ = 0;

    std::span<const SearchStep> steps_;
    std::size_t step_ = 0;
    bool step_running_ = false;
    std::int64_t step_used_ = 0;
    std::optional<BeamSearch> beam_;
    std::optional<ExactSearch> exact_;
    std::optional<RejoinSearch> rejoin_;
    std::size_t polish_at_ = 0;  // Polish: the board along the best win its beam starts from
};

}  // namespace game
