/*
 * Puts one shared prefix before each monetization message and logs it as info.
 */
#include "game/ads/MonetizationLogger.h"

#include "engine/core/Log.h"

#include <string>

namespace game {

void MonetizationLogger::Log(std::string_view message) {
    std::string line(kPrefix);
    line += message;
    engine::log::game::info(line);
}

} // namespace game
