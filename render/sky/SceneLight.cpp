/*
 * Builds one frame's light by value, reading the world's sun (or a shared default) and the camera,
 * and keeping nothing between calls. The direction must be settled before the sky colours are
 * derived, since a moon may replace it.
 */
#include "render/sky/SceneLight.h"

#include "engine/graphics/Moon.h"
#include "engine/graphics/Sun.h"

#include <algorithm>

namespace render {

using engine::Color;

namespace {
Color scaledLight(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}
} // namespace

SceneLight SceneLight::of(engine::World& world, const engine::Camera& camera) {
    static const engine::Sun kDefaultSun;
    const engine::Sun* found = engine::Sun::of(world);
    const engine::Sun& sun = found ? *found : kDefaultSun;
    SceneLight light;
    light.towardSun = sun.direction();
    light.sunColor = scaledLight(sun.light(), 0.72f);
    // A moon raises just the ambient; `day` stays the sun's own, so the sky's colours still follow
    // the sun.
    float day = sun.daylight(), ambient = day;
    // Once the sun has set, a moon lights the scene from its own place and shows as the disc.
    const engine::Moon* moon = engine::Moon::of(world);
    if (moon && sun.light().r <= 0) {
        light.towardSun = moon->direction();
        light.sunColor = moon->light;
        ambient = std::max(day, moon->ambient);
    }
    light.ambientSky = scaledLight({0.56f, 0.62f, 0.70f, 1}, 0.75f * ambient);
    light.ambientGround = scaledLight({0.30f, 0.28f, 0.25f, 1}, 0.75f * ambient);
    light.sky = SkyColors::from(camera.clearColor, light.towardSun, day);
    light.fogDistance = render::fogDistance(camera.farClip);
    // The sun's switch rules moon shadows too, and light with red at or below 0.02 casts none.
    light.shadows = sun.shadows && light.sunColor.r > 0.02f;
    light.shadowDistance = sun.shadowDistance;
    return light;
}

} // namespace render
