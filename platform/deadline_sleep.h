// Sleeping to a moment of the steady clock, woken by the kernel's timer rather than by polling.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace platform {

// How much sooner than the deadline to ask the kernel for a wake, learnt from how late its
// recent wakes came: the lower quartile of the last few delays. A wake after a whole interval
// asleep comes late by anything up to a tenth of a millisecond, while one after a short sleep
// comes nearly on time; so about a quarter of the wakes come a little before the deadline and
// sleep the short rest, and the others come just past it, where the smallest delay would leave
// most of them late by the spread of the delays.
class WakeLead {
  public:
    static constexpr std::size_t Remembered = 16;
    // Far more than any timer's delay: a stall of the whole machine is no delay to learn.
    static constexpr std::chrono::steady_clock::duration Longest = std::chrono::milliseconds(1);

    std::chrono::steady_clock::duration Lead() const;
    // How long after the moment asked for a wake came.
    void Observe(std::chrono::steady_clock::duration delay);

  private:
    std::array<std::chrono::steady_clock::duration, Remembered> delays_{};
    std::size_t seen_ = 0;
};

// Sleeps until the steady clock reads later than a deadline, each wait in one piece.
class DeadlineSleeper {
  public:
    // Returns once the clock reads later than the deadline, and never before: the thread
    // sleeps the wait through, also where a signal cuts a sleep short.
    void SleepPast(std::chrono::steady_clock::time_point deadline);

  private:
    WakeLead lead_;
};

}  // namespace platform
