/*
 * Works out where the sun stands and how it lights the scene from the component's hour and noon
 * settings. Elevation comes from direction, and both light and daylight follow from elevation, so
 * changing a field shows at the next call with no cache to refresh. Scene data is checked at
 * registration's validate step.
 */
#include "engine/graphics/Sun.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The conditions are written as negated ranges so that NaN, which fails every comparison, is
// refused too.
void checkSun(const Sun& s) {
    if (!(s.timeOfDay >= 0 && s.timeOfDay <= 24))
        throw FieldError("timeOfDay: expected hours from 0 to 24, got " +
                         std::to_string(s.timeOfDay));
    if (!(s.noonElevation > 0 && s.noonElevation <= 90))
        throw FieldError("noonElevation: expected degrees above 0 and at most 90");
    if (!(s.shadowDistance > 0)) throw FieldError("shadowDistance: expected metres above 0");
}

const bool sunRegistered = reflect<Sun>("Sun")
                               .field("timeOfDay", &Sun::timeOfDay)
                               .field("noonHeading", &Sun::noonHeading)
                               .field("noonElevation", &Sun::noonElevation)
                               .field("shadows", &Sun::shadows)
                               .field("shadowDistance", &Sun::shadowDistance)
                               .validate(checkSun)
                               .done();

float sunSmoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
} // namespace

// The sun runs on a circle tilted from the zenith towards the noon heading: on the horizon at
// 6 and 18 (east and west of the noon heading), at noonElevation at 12.
Vec3 Sun::direction() const {
    float heading = glm::radians(noonHeading);
    Vec3 towardNoon{std::sin(heading), 0, std::cos(heading)};
    Vec3 west = glm::cross(Vec3(0, 1, 0), towardNoon); // left-handed: +90 degrees of heading
    // With noonElevation 62 the noon point leans 28 degrees from the zenith, so its y is cos 28,
    // about 0.88.
    float tilt = glm::radians(90 - noonElevation);
    // A full turn in 24 hours is 15 degrees an hour: 6 gives -90, 12 gives 0 and 18 gives +90.
    float hour = glm::radians(15 * (timeOfDay - 12));
    Vec3 noon = Vec3(0, std::cos(tilt), 0) + towardNoon * std::sin(tilt);
    return glm::normalize(noon * std::cos(hour) + west * std::sin(hour));
}

float Sun::elevation() const {
    // Rounding can carry y just past 1, where asin would return NaN.
    return glm::degrees(std::asin(std::clamp(direction().y, -1.0f, 1.0f)));
}

Color Sun::light() const {
    float e = elevation();
    // Direct light starts at 2 degrees below the horizon and is full at 8 above. At 3 degrees
    // strength is 0.5 and warm nearly 1, giving about (0.5, 0.30, 0.14).
    float strength = sunSmoothstep(-2, 8, e);
    float warm = 1 - sunSmoothstep(2, 30, e); // low sun: most of the blue scattered away
    return {strength * 1.0f, strength * (0.96f - 0.36f * warm), strength * (0.88f - 0.6f * warm),
            1};
}

float Sun::daylight() const {
    return 0.1f + 0.9f * sunSmoothstep(-8, 10, elevation());
}

const Sun* Sun::of(World& world) {
    for (const Sun* s : world.findAll<Sun>())
        if (s->enabled()) return s;
    return nullptr;
}

} // namespace engine
