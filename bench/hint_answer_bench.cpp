// How long a player waits for a hint: the game's own question and budget, from random mid-game
// boards at each level, as the event loop thinks it over a slice at a time. Reports the time
// from asking to the answer, the longest slice (the longest the window waits for the loop), how
// often the answer is a whole win. `--clock-only` takes the
// work bound away, as on a machine too slow to do the work in time: the clock alone ends each
// question, and the answer must still come within a second.
// A plain program: `hint_answer_bench [--boards N] [--seed S] [--clock-only]`.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/mid_game_boards.h"
#include "bench/percentile.h"
#include "game/game.h"
#include "shell/hint_question.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

struct Settings {
    int boards = 100;
    unsigned seed = 1;
    bool clock_only = false;
};

struct Asked {
    double answer_ms = 0;
    double longest_slice_ms = 0;
    int slices = 0;
    bool whole_win = false;
};

Asked Ask(const game::Game& game, const shell::HintBudget& budget) {
    Asked asked;
    const Clock::time_point start = Clock::now();
    shell::HintQuestion question(game.board, game.level, budget);
    std::optional<shell::HintAnswer> answer;
    while (!answer) {
        const Clock::time_point slice = Clock::now();
        answer = question.Think();
        asked.longest_slice_ms = std::max(asked.longest_slice_ms, Ms(Clock::now() - slice).count());
        ++asked.slices;
    }
    asked.answer_ms = Ms(Clock::now() - start).count();
    asked.whole_win = !answer->win.empty();
    return asked;
}

void Report(int level, const std::vector<Asked>& asked) {
    std::vector<double> answers;
    double longest_slice = 0;
    int wins = 0, slices = 0;
    for (const Asked& one : asked) {
        answers.push_back(one.answer_ms);
        longest_slice = std::max(longest_slice, one.longest_slice_ms);
        wins += one.whole_win ? 1 : 0;
        slices += one.slices;
    }
    std::printf(
        "level %d: answer median %6.1f ms  p99 %6.1f ms  max %6.1f ms  longest slice %5.1f ms  "
        "%5.1f slices  whole win %5.1f %%\n",
        level, bench::Percentile(answers, 0.5), bench::Percentile(answers, 0.99),
        *std::max_element(answers.begin(), answers.end()), longest_slice,
        static_cast<double>(slices) / static_cast<double>(asked.size()),
        100.0 * wins / static_cast<double>(asked.size()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool has_value = index + 1 < argc;
        if (argument == "--boards" && has_value) {
            settings.boards = std::max(1, std::atoi(argv[++index]));
        } else if (argument == "--seed" && has_value) {
            settings.seed = static_cast<unsigned>(std::atoi(argv[++index]));
        } else if (argument == "--clock-only") {
            settings.clock_only = true;
        } else {
            std::fprintf(stderr,
                         "usage: hint_answer_bench [--boards N] [--seed S] [--clock-only]\n");
            return 2;
        }
    }
    shell::HintBudget budget;
    if (settings.clock_only) budget.total_work = std::numeric_limits<std::int64_t>::max();
    std::printf(
        "random mid-game boards, %d a level, seed %u, budget %lld units in slices of %lld, "
        "%lld ms\n",
        settings.boards, settings.seed, static_cast<long long>(budget.total_work),
        static_cast<long long>(budget.slice_work), static_cast<long long>(budget.time.count()));
    for (int level = 1; level <= game::MaxLevel; ++level) {
        std::mt19937 random = bench::MidGameRandom(settings.seed, level);
        std::vector<Asked> asked;
        while (static_cast<int>(asked.size()) < settings.boards) {
            asked.push_back(Ask(bench::MidGameBoard(random, level), budget));
        }
        Report(level, asked);
    }
    return 0;
}
