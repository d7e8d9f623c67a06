// A hint's question to the solver, "how do I win from here?", thought over a slice at a time
// between the event loop's looks at the window system, within a budget of work and of time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/board.h"
#include "shell/board_cursor.h"

namespace game {
class HintSearch;
}

namespace shell {

// What a question may spend. Work is the search's own count of clicks tried, which gives one
// board the same hint on every machine that does the work in time; the clock stops a slow
// machine from keeping the player waiting. One core of a desktop machine does 11 to 19 thousand
// units a millisecond, while other programs keep it busy too.
struct HintBudget {
    // About 3 ms: the window goes on painting and answering readers between slices.
    std::int64_t slice_work = 40'000;
    // About 600 ms: the first win comes within milliseconds, and the time left finds one some
    // two or three times shorter.
    std::int64_t total_work = 8'000'000;
    // From the question to its answer, at most; a slice is not begun that would end past it.
    std::chrono::milliseconds time{850};
};

// The move a hint shows first and, when the search found one, the whole way to the win from
// the board it was asked on, that move first.
struct HintAnswer {
    std::optional<Cell> first;  // none on a won board alone
    std::vector<Cell> win;      // empty when the time was up before any whole win was found
};

// Owns the search, and with it all its memory, from the question to its answer.
class HintQuestion {
  public:
    HintQuestion(const game::CellGrid& board, int level, const HintBudget& budget);
    ~HintQuestion();
    HintQuestion(const HintQuestion&) = delete;
    HintQuestion& operator=(const HintQuestion&) = delete;

    // Thinks one slice; the answer once the search has finished or the budget is spent.
    std::optional<HintAnswer> Think();

  private:
    using Clock = std::chrono::steady_clock;
    std::optional<HintAnswer> Answer() const;

    std::unique_ptr<game::HintSearch> search_;
    HintBudget budget_;
    Clock::time_point asked_;
    std::int64_t spent_ = 0;
    Clock::duration longest_slice_{};
};

}  // namespace shell
