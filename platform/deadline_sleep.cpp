// Sleeping to a moment of the steady clock, woken by the kernel's timer rather than by polling.
#include "platform/deadline_sleep.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How late the kernel may wake the thread past the moment asked for, to fold the wake into
// another timer's. Its default of 50 us would stretch every paced interval by up to that much;
// a microsecond keeps the pace where the deadline says, at no cost in processor time.
constexpr unsigned long WakeSlackNs = 1000;

// The steady clock counts CLOCK_MONOTONIC's time, so its time points are that clock's too.
timespec MonotonicTime(Clock::time_point at) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((since - seconds).count())};
}

// One sleep to an absolute moment, which a signal's handler cannot push back; true once the
// moment has come, false where a signal cut the sleep short.
bool SleepUntil(Clock::time_point wake) {
    const timespec at = MonotonicTime(wake);
    const int failed = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    if (failed == EINTR) return false;
    // Should the call be refused, the standard library's sleep keeps the promise instead.
    if (failed != 0) std::this_thread::sleep_until(wake);
    return true;
}

}  // namespace

Clock::duration WakeLead::Lead() const {
    if (seen_ == 0) return {};
    std::array<Clock::duration, Remembered> delays = delays_;
    const std::size_t count = std::min(seen_, Remembered);
    // A quarter of the delays are smaller: of fewer than four, the smallest.
    const auto quartile = delays.begin() + static_cast<std::ptrdiff_t>(count / 4);
    std::nth_element(delays.begin(), quartile, delays.begin() + static_cast<std::ptrdiff_t>(count));
    return *quartile;
}

void WakeLead::Observe(Clock::duration delay) {
    delays_[seen_ % Remembered] = std::clamp(delay, Clock::duration::zero(), Longest);
    ++seen_;
}

void DeadlineSleeper::SleepPast(Clock::time_point deadline) {
    // The slack belongs to the thread, so it is set on the thread that sleeps, once.
    static thread_local bool slack_set = false;
    if (!std::exchange(slack_set, true)) prctl(PR_SET_TIMERSLACK, WakeSlackNs, 0, 0, 0);
    // "Later than the deadline": the first nanosecond after it.
    const Clock::time_point past = deadline + std::chrono::nanoseconds(1);
    Clock::time_point wake = past - lead_.Lead();
    for (Clock::time_point now = Clock::now(); now <= deadline; now = Clock::now()) {
        if (now >= wake) wake = past;  // woken before the deadline: the rest in one more sleep
        if (SleepUntil(wake)) lead_.Observe(Clock::now() - wake);
    }
}

}  // namespace platform
