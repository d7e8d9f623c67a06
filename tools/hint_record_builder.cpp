// Builds the hint's record offline: for each start, the shortest win that long searches find, the
// best lower bound that an exact search proves, and whether the win is proved shortest. It starts
// from the record compiled in, keeps whatever it cannot beat, and writes game/hint_record.inc.
//
//   hint_record_builder [--levels A-B] [--layouts A-B] [--exact-work N] [--table-bits B]
//                       [--min-width W] [--width W] [--mixes M] [--seeds S] [--first-seed F]
//                       [--ball-radius R] [--ball-bits B] [--threads T] [--out FILE]
//
// Run it in the background with nice; an hour or more for all 96 starts is normal.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/exact_search.h"
#include "game/goal_ball.h"
#include "game/hint_record.h"
#include "game/hint_search.h"
#include "game/solver_bounds.h"

namespace {

struct Settings {
    int first_level = 1, last_level = 8;
    int first_layout = 0, last_layout = 11;
    std::int64_t exact_work = 100'000'000;
    int min_width = 512;
    int max_width = 8192;  // 0 for no beams: a run that only proves
    int mixes = 12;        // the first so many of Mixes()
    int seeds = 4;
    int first_seed = 0;  // 0 is the beam without noise
    int table_bits = 22;
    int ball_radius = 6;
    int ball_bits = 23;
    int threads = 4;
    std::string out = "game/hint_record.inc";
};

struct Entry {
    int layout_id = 0;
    int level = 0;
    std::vector<std::uint8_t> cells;
    int bound = 0;
    bool known = false;
};

// The mixes the long search tries: the hint's own and many more, since each steers well from
// some starts only.
const std::vector<game::GuideWeights>& Mixes() {
    static const std::vector<game::GuideWeights> mixes{
        {1, 1, 1, 4}, {2, 2, 1, 4}, {1, 2, 1, 4}, {1, 3, 2, 8}, {1, 1, 1, 0}, {1, 1, 1, 2},
        {1, 2, 1, 2}, {2, 2, 1, 8}, {2, 3, 1, 4}, {1, 3, 1, 8}, {1, 2, 2, 4}, {1, 1, 2, 4},
    };
    return mixes;
}

// Beams of each mix, again with different seeds of noise (beams of one mix differ wildly with
// the seed, so many tries pay), widths growing, each round ending in a polish of the best win.
std::vector<game::SearchStep> LongPortfolio(const Settings& settings) {
    std::vector<game::SearchStep> steps;
    constexpr std::int64_t Unlimited = std::int64_t{1} << 50;
    const int noise = 2;  // per level: about a click's worth of score
    const std::size_t mixes = std::min<std::size_t>(Mixes().size(), settings.mixes);
    for (int width = settings.min_width; width <= settings.max_width; width *= 4) {
        for (int seed = settings.first_seed; seed < settings.first_seed + settings.seeds; ++seed) {
            for (std::size_t mix = 0; mix < mixes; ++mix) {
                steps.push_back({game::SearchKind::Beam, width, Mixes()[mix], Unlimited,
                                 seed > 0 ? noise : 0,
                                 static_cast<std::uint32_t>(seed) * 2654435761u});
            }
        }
        steps.push_back({game::SearchKind::Polish, std::min(width, 2048), {1, 2, 1, 4}, Unlimited});
    }
    return steps;
}

bool Replays(const Entry& entry) {
    game::SolverBoard board = game::LayoutBoard(entry.layout_id);
    for (const std::uint8_t cell : entry.cells) {
        if (board.Won()) return false;
        game::Click(board, cell, entry.level);
    }
    return board.Won() && !entry.cells.empty();
}

// Reports a better bound while a long proof is still running, so that a run stopped early keeps
// what it proved.
using Progress = std::function<void(const Entry&)>;

Entry Improve(Entry entry, const Settings& settings, const game::GoalBall* ball,
              const Progress& progress) {
    const game::SolverBoard start = game::LayoutBoard(entry.layout_id);
    const int level = entry.level;
    entry.bound = std::max(entry.bound, game::LowerBound(start, level));
    if (entry.known && static_cast<int>(entry.cells.size()) == entry.bound) return entry;

    // First the exact search, which at level 1 (and close to the win) settles the start outright.
    game::ExactSearch exact(start, level, settings.table_bits, ball);
    const auto settled = [&] {
        return entry.known && static_cast<int>(entry.cells.size()) <= entry.bound;
    };
    for (std::int64_t used = 0; used < settings.exact_work && !exact.Finished() && !settled();) {
        used += exact.Run(1 << 24);
        if (exact.ProvenBound() > entry.bound && !exact.Won()) {
            entry.bound = exact.ProvenBound();
            progress(entry);
        }
    }
    entry.bound = std::max(entry.bound, exact.ProvenBound());
    if (exact.Won() && (!entry.known || exact.Solution().size() < entry.cells.size())) {
        entry.cells = exact.Solution();
        entry.known = true;
    }
    if (entry.known && static_cast<int>(entry.cells.size()) <= entry.bound) return entry;
    if (settings.max_width <= 0) return entry;

    const std::vector<game::SearchStep> steps = LongPortfolio(settings);
    game::HintOptions options{.use_record = false, .portfolio = steps};
    const game::RulesGrid grid = game::ToGrid(start);
    const std::vector<game::HintMove> known = game::MovesOfCells(entry.cells);
    game::HintSearch search(grid, level, known, options);
    while (!search.Finished()) search.Run(std::int64_t{1} << 24);
    if (search.HasWin() && (!entry.known || search.Win().size() < entry.cells.size())) {
        entry.cells.clear();
        for (const game::HintMove& move : search.Win()) {
            entry.cells.push_back(
                static_cast<std::uint8_t>(game::CellIndex(move.column, move.row)));
        }
        entry.known = true;
    }
    return entry;
}

std::string MovesText(const std::vector<std::uint8_t>& cells) {
    std::string text;
    for (const std::uint8_t cell : cells) {
        text += static_cast<char>('0' + game::CellColumn(cell));
        text += static_cast<char>('0' + game::CellRow(cell));
    }
    return text;
}

bool Write(const std::vector<Entry>& entries, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    std::fprintf(file,
                 "// The record, written by tools/hint_record_builder.cpp: layout, level, clicks, "
                 "proved bound,\n// proved shortest, and the clicks as column and row digits.\n");
    for (const Entry& entry : entries) {
        const int length = static_cast<int>(entry.cells.size());
        std::fprintf(file, "{%d, %d, %d, %d, %s, \"%s\"},\n", entry.layout_id, entry.level, length,
                     entry.bound, entry.known && length == entry.bound ? "true" : "false",
                     MovesText(entry.cells).c_str());
    }
    return std::fclose(file) == 0;
}

bool ParseRange(const char* text, int& first, int& last) {
    return std::sscanf(text, "%d-%d", &first, &last) == 2 ||
           (std::sscanf(text, "%d", &first) == 1 && (last = first, true));
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string option = argv[index];
        const char* value = argv[index + 1];
        bool ok = true;
        if (option == "--levels") {
            ok = ParseRange(value, settings.first_level, settings.last_level);
        } else if (option == "--layouts") {
            ok = ParseRange(value, settings.first_layout, settings.last_layout);
        } else if (option == "--exact-work") {
            settings.exact_work = std::atoll(value);
        } else if (option == "--width") {
            settings.max_width = std::atoi(value);
        } else if (option == "--min-width") {
            settings.min_width = std::max(1, std::atoi(value));
        } else if (option == "--mixes") {
            settings.mixes = std::max(1, std::atoi(value));
        } else if (option == "--seeds") {
            settings.seeds = std::max(1, std::atoi(value));
        } else if (option == "--first-seed") {
            settings.first_seed = std::max(0, std::atoi(value));
        } else if (option == "--table-bits") {
            settings.table_bits = std::atoi(value);
        } else if (option == "--ball-bits") {
            settings.ball_bits = std::atoi(value);
        } else if (option == "--ball-radius") {
            settings.ball_radius = std::atoi(value);
        } else if (option == "--threads") {
            settings.threads = std::max(1, std::atoi(value));
        } else if (option == "--out") {
            settings.out = value;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "hint_record_builder: bad option %s %s\n", option.c_str(), value);
            return 2;
        }
    }

    // Every start, from the record compiled in where it has one that still wins.
    std::vector<Entry> entries;
    for (int layout = 0; layout < game::SolverLayouts; ++layout) {
        for (int level = game::SolverMinLevel; level <= game::SolverMaxLevel; ++level) {
            Entry entry{layout, level, {}, 0, false};
            for (const game::RecordedWin& win : game::RecordedWins()) {
                if (win.layout_id != layout || win.level != level) continue;
                entry.cells = game::CellsOf(win);
                entry.bound = win.bound;
                entry.known = Replays(entry);
                if (!entry.known) entry.cells.clear();
            }
            entries.push_back(entry);
        }
    }

    std::mutex lock;
    for (int level = settings.first_level; level <= settings.last_level; ++level) {
        std::unique_ptr<game::GoalBall> ball;
        if (settings.ball_radius > 0 && level > 1) {
            ball =
                std::make_unique<game::GoalBall>(level, settings.ball_radius, settings.ball_bits);
            std::fprintf(stderr, "level %d: goal ball of radius %d, %zu boards\n", level,
                         ball->Radius(), ball->Size());
        }
        std::atomic<int> next{settings.first_layout};
        std::vector<std::thread> workers;
        for (int thread = 0; thread < settings.threads; ++thread) {
            workers.emplace_back([&] {
                for (int layout; (layout = next++) <= settings.last_layout;) {
                    Entry& entry = entries[static_cast<std::size_t>(layout * game::SolverMaxLevel +
                                                                    level - 1)];
                    const Entry better =
                        Improve(entry, settings, ball.get(), [&](const Entry& proving) {
                            const std::lock_guard<std::mutex> guard(lock);
                            std::fprintf(stderr, "layout %2d level %d: bound %d so far\n",
                                         proving.layout_id, proving.level, proving.bound);
                            entry.bound = std::max(entry.bound, proving.bound);
                            Write(entries, settings.out);
                        });
                    const std::lock_guard<std::mutex> guard(lock);
                    std::fprintf(stderr, "layout %2d level %d: %3zu clicks (was %3zu), bound %d\n",
                                 layout, level, better.cells.size(), entry.cells.size(),
                                 better.bound);
                    entry = better;
                    if (!Write(entries, settings.out)) {
                        std::fprintf(stderr, "hint_record_builder: cannot write %s\n",
                                     settings.out.c_str());
                    }
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
    }
    return 0;
}
