#include "game/frontend/LocalClock.h"

#include <charconv>

namespace game::localclock {

std::uint64_t now(engine::World& world) {
    return world.app().wallClock.now(world.clock().real);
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
