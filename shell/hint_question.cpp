// A hint's question to the solver, thought over a slice at a time within a budget.
#include "shell/hint_question.h"

#include <algorithm>

#include "game/hint_search.h"

namespace shell {
namespace {

Cell CellOf(const game::HintMove& move) { return {move.column, move.row}; }

}  // namespace

HintQuestion::HintQuestion(const game::CellGrid& board, int level, const HintBudget& budget)
    : budget_(budget), asked_(Clock::now()) {
    // Looking the board up in the record happens here: a start, or a board along a recorded
    // win, is answered by the first slice.
    search_ = std::make_unique<game::HintSearch>(board, level);
}

HintQuestion::~HintQuestion() = default;

std::optional<HintAnswer> HintQuestion::Think() {
    const Clock::time_point begun = Clock::now();
    const std::int64_t work = std::min(budget_.slice_work, budget_.total_work - spent_);
    if (work > 0) spent_ += search_->Run(work);
    const Clock::time_point now = Clock::now();
    longest_slice_ = std::max(longest_slice_, now - begun);
    const bool out_of_work = spent_ >= budget_.total_work;
    // The next slice may take as long as the longest so far: a beam that chooses its next
    // depth, or a table that is allocated, costs more than the clicks it counts.
    const bool out_of_time = now - asked_ + longest_slice_ >= budget_.time;
    if (!search_->Finished() && !out_of_work && !out_of_time) return std::nullopt;
    return Answer();
}

std::optional<HintAnswer> HintQuestion::Answer() const {
    HintAnswer answer;
    if (const std::optional<game::HintMove> first = search_->FirstMove()) {
        answer.first = CellOf(*first);
    }
    if (search_->HasWin()) {
        for (const game::HintMove& move : search_->Win()) answer.win.push_back(CellOf(move));
    }
    return answer;
}

}  // namespace shell
