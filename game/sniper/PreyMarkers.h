#pragma once
// Edge-of-screen markers towards the living animals of a sniper level that the main camera does
// not show (EdgeMarkers), with their distance; in the black beside the lens while scoped.
#include "engine/core/World.h"
#include "game/hud/EdgeMarkers.h"

#include <vector>

namespace game {

class SniperControllerScrip;

class PreyMarkers : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CameraMain;
    engine::Ref<SniperControllerScrip> Rifle;
    // A hidden UI object (an image with a text child) copied for each marker.
    engine::Ref<engine::SceneObject> Marker;
    float Margin = 70; // canvas pixels between a marker and the screen's edge
    // HUD widgets a marker must not cover (the readouts, the buttons): it slides along the
    // edge past those that are showing.
    std::vector<engine::Ref<engine::SceneObject>> KeepClear;

    void lateUpdate() override;
    const std::vector<engine::Ref<engine::SceneObject>>& markers() const { return edge_.markers(); }

private:
    EdgeMarkers edge_;
};

} // namespace game
