#pragma once
// Where and when one sniper level is played: the vantage the rifle stands on, the places its
// animals walk between, the hour of the day and how far one sees through the haze.
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace game {

struct SniperSite {
    std::string Name;        // what the level looks like, for the scene's reader
    engine::Vec3 vantage{0}; // the ground under the rifle's stand
    float timeOfDay = 10;    // hours, for the scene's sun
    float fogDistance = 0;   // metres at which the haze hides two thirds; 0 keeps the scene's
    std::vector<engine::Vec3> waypoints; // on the ground, within the rifle's yaw from the vantage
};

} // namespace game

template <>
struct engine::IsRecord<game::SniperSite> : std::true_type {};
