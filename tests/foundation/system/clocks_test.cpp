// Clocks: worded durations, waits and ticks.
#include "foundation/system/clocks.h"

#include <gmock/gmock.h>

#include <ctime>

namespace quorin {
namespace {

// Seconds are rounded to the nearest whole one, so 59.6 carries into a minute. Figures show days
// only from the first full day, while words leave out zero units: 172803 is 2 * 86400 + 3.
TEST(clocks, durations_are_worded) {
    const struct {
        double seconds;
        const char* figures;
        const char* words;
    } cases[] = {
        {0.4, "00:00:00", "zero seconds"},
        {59.6, "00:01:00", "1 minute"},
        {3725, "01:02:05", "1 hour, 2 minutes and 5 seconds"},
        {7200, "02:00:00", "2 hours"},
        {90061, "1 days, 01:01:01", "1 day, 1 hour, 1 minute and 1 second"},
        {172803, "2 days, 00:00:03", "2 days and 3 seconds"},
    };
    for (const auto& [seconds, figures, words] : cases) {
        EXPECT_EQ(format_duration(seconds, false), figures);
        EXPECT_EQ(format_duration(seconds, true), words);
    }
}

TEST(clocks, a_wait_lasts_its_time_asleep) {
    const stopwatch watch;
    const std::clock_t processor_time = std::clock();
    wait_on_clock(0.1, precise_clock());
    EXPECT_GE(watch.elapsed(), 0.1);
    // std::clock counts the processor time of the process, so a wait that spun for its 0.1 seconds
    // would exceed this bound of 0.02.
    EXPECT_LT(std::clock() - processor_time, CLOCKS_PER_SEC / 50);
}

TEST(clocks, a_tick_is_due_once_a_period) {
    // The argument is a rate, not a period: the larger value ticks sooner. A new clock is due at
    // once.
    vsync_clock slow(0.001), fast(100);
    EXPECT_TRUE(slow.due() && fast.due());
    short_wait();
    EXPECT_FALSE(slow.due());
    EXPECT_TRUE(fast.due());
}

}  // namespace
}  // namespace quorin
