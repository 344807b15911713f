#include "render/SkyColors.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Color;

namespace {
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr float kMaxFogDistance = 1200; // metres: thin enough that prey at 200 m stands out
constexpr Color kDusk{0.98f, 0.55f, 0.3f, 1};
} // namespace

SkyColors SkyColors::from(Color clear, engine::Vec3 towardSun, float daylight) {
    clear.a = 1;
    Color horizon = mix(clear, kWhite, 0.45f);
    // Sunrise and sunset: the horizon glows while the sun is within a few degrees of it.
    float low = std::clamp(1 - std::abs(towardSun.y) / 0.25f, 0.0f, 1.0f);
    horizon = mix(horizon, kDusk, 0.6f * low * low);
    Color zenith = scaled(clear, daylight);
    horizon = scaled(horizon, std::sqrt(daylight));
    return {zenith, horizon, mix(horizon, kBlack, 0.25f)};
}

Color SkyColors::along(engine::Vec3 d) const {
    if (d.y < 0) return mix(horizon, below, std::min(-d.y * 4, 1.0f));
    return mix(horizon, zenith, std::sqrt(std::min(d.y, 1.0f)));
}

float fogDistance(float farClip) {
    return 0.5f * std::min(std::max(farClip, 1.0f), kMaxFogDistance);
}

float fogAmount(float distance, float farClip) {
    float x = distance / fogDistance(farClip);
    return 1 - std::exp(-x * x);
}

} // namespace render
