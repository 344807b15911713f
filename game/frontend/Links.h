#pragma once
// Links out of the game go through the application's link rules; an empty link setting opens
// nothing.
#include "engine/core/World.h"

#include <string>

namespace game {

inline void openLinkSetting(engine::World& world, const std::string& link) {
    if (!link.empty()) world.app().openLink(link);
}

} // namespace game
