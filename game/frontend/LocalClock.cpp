/*
 * Turns the system clock into local-time ticks counted from year 1, and reads such tick counts
 * back from decimal text.
 */
#include "game/frontend/LocalClock.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace game::localclock {
namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ULL;
} // namespace

std::uint64_t now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    auto moment = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset is in seconds, so it is scaled to ticks first: one hour ahead of UTC adds
    // 36,000,000,000.
    std::int64_t ticks = std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count() +
                         std::int64_t(local.tm_gmtoff) * std::int64_t(kTicksPerSecond);
    return kUnixEpochTicks + std::uint64_t(ticks);
}

std::optional<std::uint64_t> parse(std::string_view digits) {
    std::uint64_t value = 0;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must use up the whole text: "12x" stops early and is refused, as is a number beyond
    // 64 bits.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace game::localclock
