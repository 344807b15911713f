/*
 * Produces local time as a tick count, either from the machine's clock or from a fixed start plus
 * elapsed real-clock time. Parsing turns ISO text into the same count, so its result can serve as
 * that fixed start. Both paths shift the Unix epoch to year 1.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ULL;
constexpr std::uint64_t kTicksPerDay = 86'400ULL * WallClock::kTicksPerSecond;

// A run of exactly `count` decimal digits at `at`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
} // namespace

void WallClock::fix(std::uint64_t start, double realNow) {
    fixed_ = Fixed{start, realNow};
}

std::uint64_t WallClock::now(double realNow) const {
    if (!fixed_) return machineNow();
    // A reading earlier than the one given to fix counts as zero elapsed, so the result never
    // falls below the start.
    double elapsed = std::max(0.0, realNow - fixed_->realAtStart);
    return fixed_->start + std::uint64_t(std::llround(elapsed * double(kTicksPerSecond)));
}

std::uint64_t WallClock::machineNow() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    auto moment = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the local offset in seconds east of UTC, daylight saving included; at UTC+2 it
    // adds 7200 x 10,000,000 ticks.
    std::int64_t ticks = std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count() +
                         std::int64_t(local.tm_gmtoff) * std::int64_t(kTicksPerSecond);
    return kUnixEpochTicks + std::uint64_t(ticks);
}

std::optional<std::uint64_t> WallClock::parseIso(std::string_view text) {
    // The length test comes first because the separator tests index up to position 16.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    // The unsigned casts rely on the -1 results having been refused above; ok() then rejects dates
    // such as February 30.
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                     std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt;

    // Fractions of a second down to the tick; digits beyond it are allowed but cut.
    std::uint64_t fraction = 0;
    if (text.size() > 19) {
        if (text[19] != '.' || text.size() == 20) return std::nullopt;
        std::uint64_t scale = kTicksPerSecond;
        for (std::size_t i = 20; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // For ".25" this adds 2 x 1,000,000 and 5 x 100,000, giving 2,500,000 ticks. From the
            // eighth digit scale is 0, so digits are checked but add nothing.
            scale /= 10;
            fraction += std::uint64_t(text[i] - '0') * scale;
        }
    }
    auto sinceUnix = std::chrono::sys_days(date).time_since_epoch().count();
    // Days before 1970 are negative, so the sum is made signed; year 1 or later keeps it from
    // going below zero.
    std::uint64_t days = std::uint64_t(std::int64_t(kUnixEpochTicks / kTicksPerDay) + sinceUnix);
    return days * kTicksPerDay +
           std::uint64_t((hour * 60 + minute) * 60 + second) * kTicksPerSecond + fraction;
}

} // namespace engine
