#include "game/sniper/SniperLevelSetting.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

int SniperLevelSetting::levelToPlay() const {
    const int wanted = world().prefs().getInt(prefkeys::kSniperLvl);
    const int last = Director ? int(Director->AnimalsInfo.size()) - 1 : 0;
    return std::clamp(wanted, 0, std::max(last, 0));
}

void SniperLevelSetting::awake() {
    const int level = levelToPlay();
    if (level >= int(Levels.size())) return;
    const SniperSite& site = Levels[std::size_t(level)];
    standAt(site.vantage);
    placeWaypoints(site.waypoints);
    if (Sun) Sun->timeOfDay = site.timeOfDay;
    // The renderer hazes the view by the camera's far clip: half of it is the fog distance.
    if (CameraMain && site.fogDistance > 0) CameraMain->farClip = 2 * site.fogDistance;
    applied = level;
    engine::log::game::info("Sniper level " + std::to_string(level) + " at " + site.Name);
}

// The stand keeps its height above the ground and the rock its place under the rifle.
void SniperLevelSetting::standAt(engine::Vec3 ground) {
    if (!Vantage) return;
    const engine::Vec3 from = Vantage->position();
    const engine::Vec3 to(ground.x, ground.y + from.y, ground.z);
    if (VantageRock) VantageRock->setPosition(VantageRock->position() + (to - from));
    Vantage->setPosition(to);
}

// The director's children become exactly the level's waypoints: the first ones move, missing
// ones are made, and the rest are set aside under this object so the director does not take them.
void SniperLevelSetting::placeWaypoints(const std::vector<engine::Vec3>& places) {
    if (!Director) return;
    engine::SceneObject& parent = Director->object();
    const std::vector<engine::SceneObject*> children = parent.children();
    const engine::Vec3 stand = Vantage ? Vantage->position() : parent.position();
    for (std::size_t i = 0; i < places.size(); ++i) {
        engine::SceneObject& point = i < children.size()
                                         ? *children[i]
                                         : world().create("Waypoint" + std::to_string(i), &parent);
        point.setPosition(places[i]);
        // Animals set down here stand broadside to the rifle.
        const engine::Vec3 toStand = stand - places[i];
        const float yaw = glm::degrees(std::atan2(toStand.x, toStand.z)) + 90;
        point.setEuler({0, yaw, 0});
    }
    for (std::size_t i = places.size(); i < children.size(); ++i)
        children[i]->setParent(&object());
}

static const bool sniperLevelSettingRegistered =
    engine::reflect<SniperLevelSetting>("SniperLevelSetting")
        .field("Levels", &SniperLevelSetting::Levels)
        .field("Director", &SniperLevelSetting::Director)
        .field("Vantage", &SniperLevelSetting::Vantage)
        .field("VantageRock", &SniperLevelSetting::VantageRock)
        .field("Sun", &SniperLevelSetting::Sun)
        .field("CameraMain", &SniperLevelSetting::CameraMain)
        .field("applied", &SniperLevelSetting::applied)
        .done();

} // namespace game
