// The paced sleep: never back before its deadline, and the wake lead it learns on the way.
#include "platform/deadline_sleep.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using platform::WakeLead;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The lead is the lower quartile of what is remembered: a quarter of the recent delays are
// smaller, so about a quarter of the wakes come before the deadline, and only the last
// Remembered delays count.
TEST(WakeLead, IsTheLowerQuartileOfTheRecentDelaysAndForgetsOlderOnes) {
    WakeLead lead;
    EXPECT_EQ(lead.Lead(), Clock::duration::zero()) << "nothing learnt: no lead";
    lead.Observe(microseconds(40));
    lead.Observe(microseconds(15));
    lead.Observe(microseconds(90));
    EXPECT_EQ(lead.Lead(), microseconds(15)) << "of fewer than four, the smallest";
    lead.Observe(microseconds(60));
    EXPECT_EQ(lead.Lead(), microseconds(40)) << "of four, one is smaller";

    // A full memory, in no order: 10, 20, ... 160 us, four of them smaller than the lead.
    WakeLead full;
    for (std::size_t i = 0; i < WakeLead::Remembered; ++i)
        full.Observe(microseconds(10 * (1 + (i * 7) % WakeLead::Remembered)));
    EXPECT_EQ(full.Lead(), microseconds(50));
    // The older delays drop out once as many later ones have come as are remembered.
    for (std::size_t i = 1; i < WakeLead::Remembered; ++i) full.Observe(microseconds(300));
    EXPECT_EQ(full.Lead(), microseconds(300)) << "only one of the first delays is remembered";
    full.Observe(microseconds(5));
    EXPECT_EQ(full.Lead(), microseconds(300)) << "one small delay among sixteen moves nothing";
}

TEST(WakeLead, KeepsWithinNoDelayAndTheLongestOne) {
    struct Case {
        Clock::duration observed, lead;
    };
    const Case cases[] = {
        {-microseconds(5), Clock::duration::zero()},  // a clock read before the wake
        {milliseconds(250), WakeLead::Longest},       // the machine stalled: no timer's delay
    };
    for (const Case& c : cases) {
        WakeLead lead;
        lead.Observe(c.observed);
        EXPECT_EQ(lead.Lead(), c.lead) << c.observed.count();
    }
}

volatile sig_atomic_t alarms = 0;
void CountAlarm(int) { alarms = alarms + 1; }

// The lead it learns wakes it before some deadlines, and signals cut its sleeps short: in
// neither case may it come back before the deadline has passed.
TEST(DeadlineSleeper, ComesBackOnlyAfterTheDeadlineAlsoUnderSignals) {
    struct sigaction action {};
    action.sa_handler = CountAlarm;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &before), 0);
    // A signal every 300 us, several in each sleep.
    itimerval every{{0, 300}, {0, 300}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);
    platform::DeadlineSleeper sleeper;
    for (int i = 0; i < 40; ++i) {
        const Clock::time_point deadline = Clock::now() + microseconds(500 + 100 * (i % 7));
        sleeper.SleepPast(deadline);
        const Clock::time_point back = Clock::now();
        ASSERT_GT(back, deadline) << "sleep " << i << " came back early";
    }
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    EXPECT_GT(alarms, 0) << "the signals came, so the sleeps were cut short";
}

}  // namespace
