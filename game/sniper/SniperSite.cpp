/*
 * Registers the record of a sniper level's site with reflection, together with a check that
 * rejects unusable values by throwing a FieldError.
 */
#include "game/sniper/SniperSite.h"

#include "engine/core/FieldType.h"

#include <string>

namespace game {

namespace {

// A day has 24 hours, and a site needs somewhere for its animals to go.
void checkSite(const SniperSite& site) {
    // Both ends are allowed, so midnight may be written as 0 or 24.
    if (site.timeOfDay < 0 || site.timeOfDay > 24)
        throw engine::FieldError("timeOfDay must be from 0 to 24, not " +
                                 std::to_string(site.timeOfDay));
    // Zero is valid: SniperLevelSetting then leaves the camera's far clip alone.
    if (site.fogDistance < 0)
        throw engine::FieldError("fogDistance must be at least 0, not " +
                                 std::to_string(site.fogDistance));
    // With an empty list, placeWaypoints would move all of the director's children away and leave
    // it no waypoint.
    if (site.waypoints.empty()) throw engine::FieldError("waypoints must not be empty");
}

} // namespace

static const bool sniperSiteRegistered = engine::reflect<SniperSite>("SniperSite")
                                             .field("Name", &SniperSite::Name)
                                             .field("vantage", &SniperSite::vantage)
                                             .field("timeOfDay", &SniperSite::timeOfDay)
                                             .field("fogDistance", &SniperSite::fogDistance)
                                             .field("waypoints", &SniperSite::waypoints)
                                             .validate(&checkSite)
                                             .done();

} // namespace game
