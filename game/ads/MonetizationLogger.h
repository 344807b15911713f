#pragma once
// The ad layer's progress lines (consent, start-up), marked so they can be picked out of the log.
#include <string_view>

namespace game {

class MonetizationLogger {
public:
    static constexpr std::string_view kPrefix = "[Monetization] ";
    // Writes the prefix and the message at information level.
    static void Log(std::string_view message);
};

} // namespace game
