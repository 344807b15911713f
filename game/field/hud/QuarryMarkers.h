#pragma once
// Edge-of-screen markers, with their distance, towards the living animals of a wave hunt that
// the main camera does not show, so the last deer of a wave can be found without a sweep.
#include "engine/core/World.h"
#include "game/hud/EdgeMarkers.h"

#include <vector>

namespace game {

class QuarryMarkers : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CameraMain;
    // A hidden UI object (an image with a text child) copied for each marker.
    engine::Ref<engine::SceneObject> Marker;
    float Margin = 70;
    // HUD widgets a marker slides past rather than cover.
    std::vector<engine::Ref<engine::SceneObject>> KeepClear;

    void lateUpdate() override;
    const std::vector<engine::Ref<engine::SceneObject>>& markers() const { return edge_.markers(); }

private:
    EdgeMarkers edge_;
};

} // namespace game
