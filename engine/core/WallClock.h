#pragma once
// The local wall-clock time the game reads, as ticks of 100 nanoseconds since
// 0001-01-01 00:00:00. It is the machine's, unless a run fixes where it starts (the world
// setting "clock"): from there it advances with the world's real clock, so a run that stores a
// moment repeats to the byte.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class WallClock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 10'000'000;

    // The clock reads `start` at the real-clock reading `realNow` and advances with it.
    void fix(std::uint64_t start, double realNow);
    // Back to the machine's clock.
    void release() { fixed_.reset(); }
    bool isFixed() const { return fixed_.has_value(); }

    std::uint64_t now(double realNow) const;
    static std::uint64_t machineNow();

    // "YYYY-MM-DDTHH:MM:SS", with optional fractions of a second, a real calendar date and a
    // time of day, read as local time; nothing otherwise.
    static std::optional<std::uint64_t> parseIso(std::string_view text);

private:
    struct Fixed {
        std::uint64_t start;
        double realAtStart;
    };
    std::optional<Fixed> fixed_;
};

} // namespace engine
