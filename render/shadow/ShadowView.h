#pragma once
// Where the sun's shadow map lies this frame: an orthographic view from the sun over a square
// that holds the part of the camera's view that gets shadows (up to a distance that grows as
// the view zooms in, so a scoped animal still stands on its shadow), snapped so that turning
// or a few steps keep it, and which models can cast into it. Plain math, before any GL call.
#include "engine/core/Math.h"
#include "engine/graphics/Camera.h"

namespace render {

struct ShadowView {
    bool on = false;
    engine::Mat4 lightView{1};
    engine::Mat4 lightViewProjection{1}; // world to the map's clip space
    engine::Vec3 boxMin{0}, boxMax{0};   // the map's box in the light's view space
    float reach = 0;                     // view distance where shadows have faded out
    engine::Vec3 towardSun{0, 1, 0};
    engine::Mat4 shadedViewProjection{1}; // the camera's view from its near plane to `reach`

    // Whether a sphere may throw a shadow into the box: inside it across the sun's rays, and
    // not behind it as the sun sees it.
    bool casts(engine::Vec3 centre, float radius) const;
    // Whether a model standing on the ground, in its bounding sphere, may throw a shadow into
    // the shaded part of the view: the sphere swept away from the sun down to below its foot
    // reaches into that part. Most of the box's casters are aside of the view or behind it.
    bool shades(engine::Vec3 centre, float radius) const;
};

inline constexpr int kShadowMapSize = 1024;
// Casters this far towards the sun beyond the shadowed part of the view are still drawn.
inline constexpr float kCasterReach = 250;
// How far below its bounding sphere the ground under a standing model may lie (a slope).
inline constexpr float kGroundBelowCaster = 2;

// `shadowDistance` is the reach at a 60 degree field of view.
ShadowView fitShadow(const engine::Camera& camera, engine::Vec3 towardSun, float shadowDistance,
                     int mapSize = kShadowMapSize);

} // namespace render
