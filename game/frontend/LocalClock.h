#pragma once
// The local wall-clock time as ticks of 100 nanoseconds since 0001-01-01 00:00:00, the form in
// which the daily reward stores its moments.
#include "engine/core/World.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game::localclock {

inline constexpr std::uint64_t kTicksPerSecond = engine::WallClock::kTicksPerSecond;

// The world's wall clock: the machine's, or the one its settings fix.
std::uint64_t now(engine::World& world);
// A stored moment: decimal digits only, within 64 bits; nothing otherwise.
std::optional<std::uint64_t> parse(std::string_view digits);

} // namespace game::localclock
