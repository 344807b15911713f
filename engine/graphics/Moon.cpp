/*
 * Registers the moon's fields with range checks on two of them, turns its angles into a direction
 * and finds the moon in use.
 */
#include "engine/graphics/Moon.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

namespace {
void checkMoon(const Moon& m) {
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(m.elevation > 0 && m.elevation <= 90))
        throw FieldError("elevation: expected degrees above 0 and at most 90");
    if (!(m.ambient >= 0 && m.ambient <= 1)) throw FieldError("ambient: expected 0 to 1");
}

const bool moonRegistered = reflect<Moon>("Moon")
                                .field("heading", &Moon::heading)
                                .field("elevation", &Moon::elevation)
                                .field("light", &Moon::light)
                                .field("ambient", &Moon::ambient)
                                .validate(checkMoon)
                                .done();
} // namespace

Vec3 Moon::direction() const {
    float h = glm::radians(heading), e = glm::radians(elevation);
    // Unit length by construction; heading 90 and elevation 30 give about (0.87, 0.5, 0).
    return {std::cos(e) * std::sin(h), std::sin(e), std::cos(e) * std::cos(h)};
}

const Moon* Moon::of(World& world) {
    // A disabled moon is passed over for a later enabled one.
    for (const Moon* m : world.findAll<Moon>())
        if (m->enabled()) return m;
    return nullptr;
}

} // namespace engine
