#pragma once
// The sky behind the scene, from the active camera's clear colour and the sun: the clear colour
// overhead, paler towards the horizon, and a darker band below it; a low sun warms the horizon
// and the night darkens it all. Distance fog fades into the horizon colour, so far hills melt
// into the sky.
#include "engine/core/Math.h"

namespace render {

struct SkyColors {
    engine::Color zenith;
    engine::Color horizon;
    engine::Color below;

    // `towardSun` and `daylight` (1 by day .. ~0.1 at night) as the scene's Sun gives them; the
    // defaults are a high sun at midday.
    static SkyColors from(engine::Color clear, engine::Vec3 towardSun = {0, 1, 0},
                          float daylight = 1);
    // The colour seen along a unit view direction.
    engine::Color along(engine::Vec3 direction) const;
};

// Fraction of fog (0 none .. 1 only fog) at a distance, for a camera's far clip.
float fogAmount(float distance, float farClip);
// The distance at which fog is at about two thirds, for a far clip (shared with the shader).
float fogDistance(float farClip);

} // namespace render
