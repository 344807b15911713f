#pragma once
// Edge-of-screen markers towards the living animals that the main camera does not show: one
// copy of the marker per such animal, at the screen's edge in the animal's direction (in the
// black beside the lens while scoped, so nothing covers the lens), with the distance in its
// text. Animals in view get none.
#include "engine/core/World.h"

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

    // Where the marker of a point at `viewport` (x, y, depth) sits on a canvas of `canvas`
    // pixels; no value when the point is in view.
    static std::optional<engine::Vec2> placeFor(engine::Vec3 viewport, engine::Vec2 canvas,
                                                float margin, bool scoped);

    void lateUpdate() override;
    const std::vector<engine::Ref<engine::SceneObject>>& markers() const { return markers_; }

private:
    engine::SceneObject* marker(std::size_t index);

    std::vector<engine::Ref<engine::SceneObject>> markers_;
};

} // namespace game
