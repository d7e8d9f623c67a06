// Pacing of a level-8 click on the real Qt layer, and the cost of drawing cells and boards.
// Run from assets/ with QT_QPA_PLATFORM=offscreen (or on a display) so the images load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "display/cell_drawing.h"
#include "display/cell_images.h"
#include "game/game.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "shell/play_turn.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each present the window shows, with the end of its pacing wait (which the limit is about)
// and the moment it had been sent to the window.
class PresentClock {
  public:
    PresentClock() {
        platform::qt::ObservePresents([this](Clock::time_point waited) {
            stamps.push_back(waited);
            shown.push_back(Clock::now());
        });
    }
    ~PresentClock() { platform::qt::ObservePresents({}); }
    // Starts a count of the presents made from now on.
    void Restart() {
        stamps.clear();
        shown.clear();
    }
    std::vector<Clock::time_point> stamps;
    std::vector<Clock::time_point> shown;
};

// How long the window system may take to put the window on screen before the run counts as
// hung. The wait ends once the window is there, so a busy machine only makes it longer.
constexpr std::chrono::seconds ShowGuard{90};

// Opens the window as the game does and lets it through the first wait's showing; the presents
// are only painted once the window system has put the window on screen.
bool OpenScreen() {
    platform::qt::AllowWindowlessPlatforms();  // measured offscreen as well as on a display
    platform::InitPlatform();
    const auto window = platform::OpenMainWindow(292, 212, platform::VisibleStyle, "bench");
    platform::OpenDrawingScreen(window, 0, platform::MenuBarHeight(), 192, 212);
    display::LoadBoardImages();
    platform::qt::ShowFinishedWindow();
    const Clock::time_point deadline = Clock::now() + ShowGuard;
    const QWindow* surface = platform::qt::MainWindowWidget()->windowHandle();
    while (surface == nullptr || !surface->isExposed()) {
        if (Clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        surface = platform::qt::MainWindowWidget()->windowHandle();
    }
    QCoreApplication::processEvents();
    return true;
}

// Up column 0 from its bottom cell, then right along row 0: eight cells turn.
constexpr int ClickColumn = 0, ClickRow = 5;
game::Game EightCellChain() {
    game::Game game = game::NewGame(0, 8);
    for (int row = 1; row <= 4; ++row) game.board[0][row] = game::AngleLeft;
    return game;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LevelEightClick(benchmark::State& state) {
    PresentClock presents;
    std::vector<double> intervals, shown_intervals;
    double longest_click = 0;
    for (auto _ : state) {
        const game::Game eight = EightCellChain();
        presents.Restart();
        const Clock::time_point start = Clock::now();
        shell::PlayTurn(eight, ClickColumn, ClickRow);
        const double click = Ms(Clock::now() - start);
        longest_click = std::max(longest_click, click);
        if (presents.stamps.size() != 74)
            state.SkipWithError("a level-8 click must present 74 times");
        for (std::size_t i = 1; i < presents.stamps.size(); ++i) {
            intervals.push_back(Ms(presents.stamps[i] - presents.stamps[i - 1]));
            shown_intervals.push_back(Ms(presents.shown[i] - presents.shown[i - 1]));
        }
    }
    std::sort(intervals.begin(), intervals.end());
    std::sort(shown_intervals.begin(), shown_intervals.end());
    if (intervals.empty()) return;
    double sum = 0, squares = 0;
    for (const double ms : intervals) sum += ms;
    const double mean = sum / static_cast<double>(intervals.size());
    for (const double ms : intervals) squares += (ms - mean) * (ms - mean);
    state.counters["interval_sd_ms"] = std::sqrt(squares / static_cast<double>(intervals.size()));
    state.counters["interval_min_ms"] = intervals.front();
    state.counters["interval_median_ms"] = intervals[intervals.size() / 2];
    state.counters["interval_max_ms"] = intervals.back();
    state.counters["interval_limit_ms"] = 1000.0 / 61;
    // The pictures go out after the waits by the copy and send time, which wobbles a little.
    state.counters["shown_interval_min_ms"] = shown_intervals.front();
    state.counters["shown_interval_max_ms"] = shown_intervals.back();
    state.counters["click_max_ms"] = longest_click;
    state.counters["click_limit_ms"] = 74 * 1000.0 / 61;
}
BENCHMARK(BM_LevelEightClick)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawCellAtTurningAngle(benchmark::State& state) {
    for (auto _ : state) display::DrawCellAt(2, 3, 40, false);
}
BENCHMARK(BM_DrawCellAtTurningAngle);

void BM_RedrawBoard(benchmark::State& state) {
    game::CellGrid board{};
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row) board[column][row] = 90 * ((column + row) % 4);
    for (auto _ : state) display::RedrawBoard(board);
}
BENCHMARK(BM_RedrawBoard);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!OpenScreen()) {
        std::fprintf(stderr, "ERROR OCCURRED: the window was not on screen after %d s\n",
                     static_cast<int>(ShowGuard.count()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    platform::qt::ReleasePlatform();
    benchmark::Shutdown();
    return 0;
}
