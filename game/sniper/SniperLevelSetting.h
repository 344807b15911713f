#pragma once
// Gives each sniper level a setting of its own from scene data: before the director starts,
// it stands the rifle on the level's vantage, moves the director's children (its waypoints) to
// the level's places, and sets the sun's hour and the main camera's haze. The director still
// takes every child as a waypoint and its table still chooses the animals. A level without a
// site here keeps the scene as it is.
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sun.h"
#include "game/sniper/DeerGameManager.h"
#include "game/sniper/SniperSite.h"

#include <vector>

namespace game {

class SniperLevelSetting : public engine::Behaviour {
public:
    std::vector<SniperSite> Levels; // element n is level n's site
    engine::Ref<DeerGameManager> Director;
    engine::Ref<engine::SceneObject> Vantage;     // the rifle's stand: the player's root
    engine::Ref<engine::SceneObject> VantageRock; // what it stands on, moved with it
    engine::Ref<engine::Sun> Sun;
    engine::Ref<engine::Camera> CameraMain;

    int applied = -1; // the level whose site was laid out, -1 for none

    // The level the director will play, as it reads and bounds it.
    int levelToPlay() const;

    void awake() override;

private:
    void standAt(engine::Vec3 ground);
    void placeWaypoints(const std::vector<engine::Vec3>& places);
};

} // namespace game
