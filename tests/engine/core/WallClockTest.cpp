/*
 * Checks the conversion of ISO text to a tick count, and a clock that either follows the machine
 * or runs on from a set moment. Expected counts are sums of whole days and seconds on top of the
 * two constants below.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

using engine::WallClock;

namespace {
constexpr std::uint64_t kSecond = WallClock::kTicksPerSecond;
// 2000-01-01 00:00:00 counted in ticks from 0001-01-01, as other tick-based clocks count it.
constexpr std::uint64_t kY2k = 630'822'816'000'000'000ULL;
} // namespace

TEST(WallClock, ReadsIsoDatesAndTimesAsTicksSinceYearOne) {
    EXPECT_EQ(WallClock::parseIso("0001-01-01T00:00:00"), 0u);
    EXPECT_EQ(WallClock::parseIso("2000-01-01T00:00:00"), kY2k);
    EXPECT_EQ(WallClock::parseIso("2000-01-01T00:00:01.5"), kY2k + kSecond * 3 / 2);
    // A tick is 100 ns, so 0.00000019 s is 1.9 ticks; rounding would give 2 instead of 1.
    EXPECT_EQ(WallClock::parseIso("2000-01-01T00:00:00.00000019"), kY2k + 1) << "cut to the tick";
    // January's 31 days and February's 29 make the 60; a common year would give 59.
    EXPECT_EQ(WallClock::parseIso("2000-03-01T12:30:00"),
              kY2k + (60 * 86400ULL + 12 * 3600 + 30 * 60) * kSecond)
        << "2000 is a leap year";
    EXPECT_TRUE(WallClock::parseIso("2024-02-29T23:59:59"));
}

TEST(WallClock, RefusesWhatIsNoDateAndTime) {
    // The fields have fixed widths and nothing may follow them, not even a zone letter. The sign
    // in "+026" matters because a lenient number parser would take it as part of the year.
    for (const char* bad : {"", "2026-06-01", "2026-06-01 09:00:00", "2026-6-01T09:00:00",
                            "2023-02-29T09:00:00", "2026-13-01T09:00:00", "2026-06-00T09:00:00",
                            "2026-06-01T24:00:00", "2026-06-01T09:60:00", "2026-06-01T09:00:60",
                            "0000-01-01T00:00:00", "2026-06-01T09:00:00Z", "2026-06-01T09:00:00.",
                            "2026-06-01T09:00:00.5x", "+026-06-01T09:00:00"})
        EXPECT_FALSE(WallClock::parseIso(bad)) << bad;
}

TEST(WallClock, AFixedClockAdvancesWithTheRealClockFromWhereItWasSet) {
    WallClock clock;
    EXPECT_FALSE(clock.isFixed());
    std::uint64_t before = WallClock::machineNow();
    EXPECT_GE(clock.now(0), before) << "unfixed, it is the machine's";

    // The second argument is the real-clock reading at which the set moment holds. At 3.25 the
    // clock has run 3.25 - 2.0 = 1.25 s, the 5/4 below.
    clock.fix(kY2k, 2.0);
    EXPECT_EQ(clock.now(2.0), kY2k);
    EXPECT_EQ(clock.now(3.25), kY2k + kSecond * 5 / 4);
    clock.release();
    // A clock still fixed would read about a second past the start of 2000, far below the
    // machine's time taken earlier.
    EXPECT_GE(clock.now(3.25), before);
}
