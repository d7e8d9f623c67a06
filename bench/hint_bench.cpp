// The hint's search from random mid-game boards at each level: how often a whole win comes within
// a second, how soon, how long it is beside the lower bound, and how much memory a question takes.
// A plain program: `hint_bench [--boards N] [--seed S] [--limit-ms T] [--starts]`.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/mid_game_boards.h"
#include "bench/percentile.h"
#include "game/game.h"
#include "game/hint_record.h"
#include "game/hint_search.h"

namespace {

using Clock = std::chrono::steady_clock;

// Work per slice: a few milliseconds, as an event loop would give between frames; the longest
// slice shows what else a slice may cost (a beam choosing its next depth, a table allocated).
constexpr std::int64_t SliceWork = 20000;

struct Settings {
    int boards = 200;
    unsigned seed = 1;
    double limit_ms = 1000;
    bool starts = false;
};

struct Answer {
    bool won = false;
    double first_win_ms = 0;  // until the first whole win
    int first_length = 0;
    int best_length = 0;  // the best win when the time is up
    int bound = 0;
    std::size_t bytes = 0;
    std::int64_t work = 0;
    double busy_ms = 0;
    double longest_slice_ms = 0;  // the longest single Run: how long the event loop waits
};

// Asks for a hint and keeps the search going, slice by slice, until the time is up.
Answer Ask(const game::RulesGrid& grid, int level, const Settings& settings,
           game::HintOptions options) {
    Answer answer;
    const Clock::time_point start = Clock::now();
    game::HintSearch search(grid, level, options);
    double elapsed = 0;
    while (!search.Finished()) {
        const Clock::time_point slice = Clock::now();
        answer.work += search.Run(SliceWork);
        const Clock::time_point now = Clock::now();
        answer.longest_slice_ms =
            std::max(answer.longest_slice_ms,
                     std::chrono::duration<double, std::milli>(now - slice).count());
        elapsed = std::chrono::duration<double, std::milli>(now - start).count();
        if (search.HasWin() && !answer.won) {
            answer.won = true;
            answer.first_win_ms = elapsed;
            answer.first_length = static_cast<int>(search.Win().size());
        }
        if (elapsed >= settings.limit_ms) break;
    }
    if (search.HasWin() && !answer.won) {
        answer.won = true;
        answer.first_win_ms = elapsed;
        answer.first_length = static_cast<int>(search.Win().size());
    }
    answer.busy_ms = elapsed;
    answer.best_length = static_cast<int>(search.Win().size());
    answer.bound = search.LowerBound();
    answer.bytes = search.PeakBytes();
    return answer;
}

void ReportLevel(int level, const std::vector<Answer>& answers) {
    std::vector<double> times;
    int won = 0;
    double first = 0, best = 0, bound = 0, work = 0, busy = 0, slice = 0;
    std::size_t bytes = 0;
    for (const Answer& answer : answers) {
        bytes = std::max(bytes, answer.bytes);
        slice = std::max(slice, answer.longest_slice_ms);
        work += static_cast<double>(answer.work);
        busy += answer.busy_ms;
        if (!answer.won) {
            times.push_back(1e9);
            continue;
        }
        ++won;
        times.push_back(answer.first_win_ms);
        first += answer.first_length;
        best += answer.best_length;
        bound += answer.bound;
    }
    const double count = static_cast<double>(answers.size());
    const double wins = std::max(1, won);
    std::printf(
        "level %d: won %5.1f %%  first win median %7.1f ms  p99 %7.1f ms  length first %6.1f  "
        "at limit %6.1f  bound %5.1f  (length/bound %.2f)  peak %5.1f MB  %4.1f Mwork/s  "
        "longest slice %5.1f ms\n",
        level, 100.0 * won / count, bench::Percentile(times, 0.5), bench::Percentile(times, 0.99),
        first / wins, best / wins, bound / wins, bound > 0 ? best / bound : 0.0,
        static_cast<double>(bytes) / (1 << 20), busy > 0 ? work / busy / 1000.0 : 0.0, slice);
    std::fflush(stdout);
}

// Mid-game boards (MidGameBoard), from a seeded generator.
void MidGame(const Settings& settings) {
    std::printf("random mid-game boards, %d a level, seed %u, limit %.0f ms\n", settings.boards,
                settings.seed, settings.limit_ms);
    for (int level = 1; level <= 8; ++level) {
        std::mt19937 random = bench::MidGameRandom(settings.seed, level);
        std::vector<Answer> answers;
        for (int index = 0; index < settings.boards; ++index) {
            answers.push_back(Ask(bench::MidGameBoard(random, level).board, level, settings, {}));
        }
        ReportLevel(level, answers);
    }
}

// The 96 starts with the live search alone, beside the record.
void Starts(const Settings& settings) {
    std::printf("the 96 starts without the record, limit %.0f ms: live length / recorded length\n",
                settings.limit_ms);
    for (const game::RecordedWin& win : game::RecordedWins()) {
        game::RulesGrid grid = game::ToGrid(game::LayoutBoard(win.layout_id));
        const Answer answer =
            Ask(grid, win.level, settings, {.use_record = false, .portfolio = {}});
        std::printf("layout %2d level %d: live %3d (%s, %.0f ms)  record %3d  bound %3d\n",
                    win.layout_id, win.level, answer.best_length, answer.won ? "won" : "none",
                    answer.busy_ms, win.length, win.bound);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool has_value = index + 1 < argc;
        if (argument == "--boards" && has_value) {
            settings.boards = std::atoi(argv[++index]);
        } else if (argument == "--seed" && has_value) {
            settings.seed = static_cast<unsigned>(std::atoi(argv[++index]));
        } else if (argument == "--limit-ms" && has_value) {
            settings.limit_ms = std::atof(argv[++index]);
        } else if (argument == "--starts") {
            settings.starts = true;
        } else {
            std::fprintf(stderr,
                         "usage: hint_bench [--boards N] [--seed S] [--limit-ms T] [--starts]\n");
            return 2;
        }
    }
    if (settings.starts) {
        Starts(settings);
    } else {
        MidGame(settings);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak resident %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
