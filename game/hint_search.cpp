// The search behind a hint: a short way to the win from a board, found a slice at a time.
#include "game/hint_search.h"

#include <algorithm>

#include "game/hint_record.h"
#include "game/solver_bounds.h"

namespace game {
namespace {

// The greedy choice, for a first click before any search has gone a whole depth: the click
// whose board scores best, among those that turn a cell.
int GreedyMove(const SolverBoard& board, int level) {
    // Lower scores are better, and of equal scores the lowest cell stays. The result is -1 when no
    // click turns a cell.
    int best_move = -1;
    int best_score = 0;
    for (int move = 0; move < SolverCells; ++move) {
        SolverBoard child = board;
        if (Click(child, move, level) == 0) continue;
        const int score = GuideScore(child, level, GuideWeights{});
        if (best_move < 0 || score < best_score) {
            best_move = move;
            best_score = score;
        }
    }
    return best_move;
}

// A win reached before the last click is refused, as is a list that ends on a board not won. An
// empty list passes only on a won board.
bool Wins(SolverBoard board, int level, std::span<const std::uint8_t> cells) {
    for (const std::uint8_t cell : cells) {
        if (board.Won()) return false;
        Click(board, cell, level);
    }
    return board.Won();
}

}  // namespace

HintSearch::HintSearch(const RulesGrid& board, int level)
    : HintSearch(board, level, HintOptions{}) {}

// The steps are chosen by the clamped level, which works because level_ is declared before steps_.
// steps_ is only a view, so a portfolio passed in must outlive this object.
HintSearch::HintSearch(const RulesGrid& board, int level, HintOptions options)
    : start_(FromGrid(board)),
      level_(std::clamp(level, SolverMinLevel, SolverMaxLevel)),
      use_record_(options.use_record),
      steps_(options.portfolio.empty() ? PortfolioFor(level_) : options.portfolio) {
    // The qualifier is needed because the member LowerBound hides the free function. The bound
    // must be set before the first Offer, which compares the win's length with it.
    bound_ = game::LowerBound(start_, level_);
    if (start_.Won()) {
        has_win_ = true;
        finished_ = true;
        return;
    }
    fallback_ = GreedyMove(start_, level_);
    if (options.use_record) {
        if (const std::optional<BookAnswer> answer = LookUpBook(start_, level_)) {
            Offer(answer->rest);
            if (answer->optimal) bound_ = static_cast<int>(best_.size());
            // Hours of offline search found it; a hint's second of search will not do better.
            finished_ = true;
        }
    }
}

// The other constructor runs first, so a recorded answer is already in place and the known win
// replaces it only if shorter. One cell out of range discards the whole list, before the cast
// could wrap it into another cell.
HintSearch::HintSearch(const RulesGrid& board, int level, std::span<const HintMove> known_win,
                       HintOptions options)
    : HintSearch(board, level, options) {
    std::vector<std::uint8_t> cells;
    for (const HintMove& move : known_win) {
        if (move.column < 0 || move.column >= SolverSide || move.row < 0 ||
            move.row >= SolverSide) {
            return;
        }
        cells.push_back(static_cast<std::uint8_t>(CellIndex(move.column, move.row)));
    }
    if (!start_.Won() && Wins(start_, level_, cells)) Offer(cells);
}

std::optional<HintMove> HintSearch::FirstMove() const {
    if (!best_.empty()) return MoveOfCell(best_.front());
    if (start_.Won() || fallback_ < 0) return std::nullopt;
    return MoveOfCell(fallback_);
}

// Only a strictly shorter win replaces the one held, so of equal wins the first found stays.
void HintSearch::Offer(const std::vector<std::uint8_t>& win) {
    if (has_win_ && win.size() >= best_.size()) return;
    best_ = win;
    has_win_ = true;
    if (ProvedShortest()) finished_ = true;
}

void HintSearch::Note(std::size_t bytes) {
    peak_bytes_ = std::max(peak_bytes_, bytes + best_.capacity());
}

// A slice is the smaller of what the caller and the step have left. With 500 units given and 200
// left in the step, the step gets 200, and what remains of the 500 goes to the next one.
std::int64_t HintSearch::Run(std::int64_t work) {
    std::int64_t used = 0;
    while (used < work && !finished_) {
        if (!step_running_) {
            if (step_ == steps_.size()) {
                finished_ = true;
                break;
            }
            StartStep();
            continue;
        }
        const SearchStep& step = steps_[step_];
        const std::int64_t slice = std::min(work - used, step.work - step_used_);
        const std::int64_t before = step_used_;
        RunActive(slice);
        used += step_used_ - before;
        // A step also ends when no search is left to run: it finished, or StartStep made none, as
        // for Rejoin with the record off.
        if (step_used_ >= step.work || (!beam_ && !exact_ && !rejoin_)) EndStep();
    }
    return used;
}

void HintSearch::StartStep() {
    const SearchStep& step = steps_[step_];
    step_running_ = true;
    step_used_ = 0;
    switch (step.kind) {
        case SearchKind::Rejoin:
            if (use_record_) rejoin_.emplace(start_, level_, step.width);
            break;
        case SearchKind::Exact:
            exact_.emplace(start_, level_, step.width);
            break;
        case SearchKind::Beam: {
            BeamSettings settings{step.width, step.weights};
            settings.noise = step.noise * level_;
            settings.seed = step.seed;
            // Only a shorter win is news.
            if (has_win_) settings.max_depth = static_cast<int>(best_.size()) - 1;
            if (settings.max_depth > 0) beam_.emplace(start_, level_, settings);
            break;
        }
        case SearchKind::Polish:
            polish_at_ = 1;
            StartPolishBeam();
            break;
    }
}

// Starts a beam from the next board along the best win that could have a shorter rest.
void HintSearch::StartPolishBeam() {
    beam_.reset();
    const SearchStep& step = steps_[step_];
    // At least two clicks must remain. On a 10-click win polish_at_ goes from 1 to 8; at 4 the
    // rest is 6 clicks and the beam may use 5.
    while (has_win_ && polish_at_ + 1 < best_.size()) {
        SolverBoard along = start_;
        for (std::size_t index = 0; index < polish_at_; ++index) Click(along, best_[index], level_);
        const int rest = static_cast<int>(best_.size() - polish_at_);
        // A rest that meets the bound cannot get shorter.
        if (game::LowerBound(along, level_) < rest) {
            beam_.emplace(
                along, level_,
                BeamSettings{step.width, step.weights, rest - 1, step.noise * level_, step.seed});
            return;
        }
        ++polish_at_;
    }
}

// At most one of the three searches exists at a time, and which one is set tells what to run.
void HintSearch::RunActive(std::int64_t work) {
    const SearchStep& step = steps_[step_];
    if (rejoin_) {
        step_used_ += rejoin_->Run(work);
        Note(rejoin_->Bytes());
        // Any way back it has found is a whole win already, before the search is done.
        if (rejoin_->Won()) Offer(rejoin_->Solution());
        if (rejoin_->Finished()) rejoin_.reset();
        return;
    }
    if (exact_) {
        step_used_ += exact_->Run(work);
        Note(exact_->Bytes());
        bound_ = std::max(bound_, exact_->ProvenBound());
        if (exact_->Won()) Offer(exact_->Solution());
        if (exact_->Finished()) exact_.reset();
        // Offer returns early for a win that is no shorter, so this catches the case where the
        // bound has just risen to the length of the win already held.
        if (ProvedShortest()) finished_ = true;
        return;
    }
    if (!beam_) return;
    step_used_ += beam_->Run(work);
    Note(beam_->Bytes());
    // Until a win is known, FirstMove answers with this click, so the beam's leading move replaces
    // the greedy one as soon as there is one.
    if (!has_win_ && beam_->LeadingMove() >= 0) fallback_ = beam_->LeadingMove();
    if (!beam_->Finished()) return;
    if (step.kind == SearchKind::Polish) {
        if (beam_->Won()) {
            // The new win is the first polish_at_ clicks of the best win, then the beam's own.
            // They fit together because best_ has not changed since the beam started from the
            // board those clicks reach.
            std::vector<std::uint8_t> win(best_.begin(),
                                          best_.begin() + static_cast<std::ptrdiff_t>(polish_at_));
            win.insert(win.end(), beam_->Solution().begin(), beam_->Solution().end());
            Offer(win);
        }
        // An improved win keeps its first polish_at_ clicks, so the boards already tried stay on
        // it and polishing moves on along the new rest.
        ++polish_at_;
        StartPolishBeam();
        return;
    }
    if (beam_->Won()) Offer(beam_->Solution());
    beam_.reset();
}

// A search stopped by its step's work limit is still held here, and the resets release it before
// the next step builds its own. Run finishes once step_ passes the last step.
void HintSearch::EndStep() {
    beam_.reset();
    exact_.reset();
    rejoin_.reset();
    step_running_ = false;
    ++step_;
}

}  // namespace game
