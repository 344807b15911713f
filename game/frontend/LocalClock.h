#pragma once
// The machine's local wall-clock time as ticks of 100 nanoseconds since 0001-01-01 00:00:00,
// the form in which the daily reward stores its moments.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game::localclock {

inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;

std::uint64_t now();
// A stored moment: decimal digits only, within 64 bits; nothing otherwise.
std::optional<std::uint64_t> parse(std::string_view digits);

} // namespace game::localclock
