#pragma once
// The light of one frame, gathered from the scene before any GL call: where the sun stands and
// what colour its light is, the ambient from the sky and the ground, the sky's colours and the
// fog. It comes from the scene's Sun (a late-morning sun when there is none) and the camera's
// clear colour, which is the sky overhead at midday.
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "render/SkyColors.h"

namespace render {

struct SceneLight {
    engine::Vec3 towardSun{0, 1, 0}; // unit
    engine::Color sunColor;          // direct light as it reaches the ground
    engine::Color ambientSky;        // light from above
    engine::Color ambientGround;     // light bounced from below
    SkyColors sky;
    float fogDistance = 350;
    bool shadows = true;
    float shadowDistance = 140; // at a 60 degree field of view; a zoomed view reaches further

    static SceneLight of(engine::World& world, const engine::Camera& camera);
};

} // namespace render
