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

TEST(WakeLead, IsTheSmallestOfTheRecentDelaysAndForgetsOlderOnes) {
    WakeLead lead;
    EXPECT_EQ(lead.Lead(), Clock::duration::zero()) << "nothing learnt: no lead";
    lead.Observe(microseconds(40));
    lead.Observe(microseconds(15));
    lead.Observe(microseconds(90));
    EXPECT_EQ(lead.Lead(), microseconds(15));
    // The one small delay drops out once as many later ones have come as are remembered.
    for (std::size_t i = 1; i < WakeLead::Remembered; ++i) lead.Observe(microseconds(30));
    EXPECT_EQ(lead.Lead(), microseconds(30)) << "the 15 us is older than the last 16";
    lead.Observe(microseconds(50));
    EXPECT_EQ(lead.Lead(), microseconds(30));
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
