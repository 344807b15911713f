/*
 * Checks and registers the data that describes scattered plants, and answers how open the ground
 * is at a point. Registration hands checkVegetation to the reflection system as the validator of
 * Vegetation, which runs checkKind on each plant kind and reports a bad value by throwing
 * FieldError. The openness query relies on those checks, since it divides by a glade's radius.
 */
#include "engine/graphics/Vegetation.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
void checkKind(const PlantKind& k) {
    // rfind from position 0 tests the prefix alone; a size of 6 is the bare "model:" with no name
    // after it.
    if (!k.model.empty() && (k.model.rfind("model:", 0) != 0 || k.model.size() == 6))
        throw FieldError("model: expected \"model:NAME\" or nothing, got \"" + k.model + "\"");
    if (k.model.empty() && k.parts.empty())
        throw FieldError("parts: a plant kind without a model needs parts to draw");
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(k.density >= 0)) throw FieldError("density: expected plants per hectare, 0 or more");
    if (!(k.scale.x > 0 && k.scale.y >= k.scale.x))
        throw FieldError("scale: expected [smallest, largest] above 0");
}

void checkVegetation(const Vegetation& v) {
    if (!(v.areaMax.x > v.areaMin.x && v.areaMax.y > v.areaMin.y))
        throw FieldError("areaMax: expected above areaMin in x and z");
    for (std::size_t i = 0; i < v.kinds.size(); ++i)
        try {
            checkKind(v.kinds[i]);
        } catch (const FieldError& e) {
            // Puts the index before the kind's own message, so a bad density in the third kind
            // reads "kinds[2].density: ...".
            throw FieldError("kinds[" + std::to_string(i) + "]." + e.what());
        }
    for (std::size_t i = 0; i < v.glades.size(); ++i)
        if (!(v.glades[i].radius > 0))
            throw FieldError("glades[" + std::to_string(i) + "].radius: expected metres above 0");
}

const bool vegetationRegistered = reflect<PlantKind>("PlantKind")
                                      .field("model", &PlantKind::model)
                                      .field("parts", &PlantKind::parts)
                                      .field("density", &PlantKind::density)
                                      .field("scale", &PlantKind::scale)
                                      .field("hueJitter", &PlantKind::hueJitter)
                                      .field("maxLean", &PlantKind::maxLean)
                                      .field("maxSlope", &PlantKind::maxSlope)
                                      .done() &&
                                  reflect<Glade>("Glade")
                                      .field("centre", &Glade::centre, Extent::Coordinate)
                                      .field("radius", &Glade::radius, Extent::Size)
                                      .field("bare", &Glade::bare)
                                      .done() &&
                                  reflect<Vegetation>("Vegetation")
                                      .field("seed", &Vegetation::seed)
                                      .field("areaMin", &Vegetation::areaMin, Extent::Coordinate)
                                      .field("areaMax", &Vegetation::areaMax, Extent::Coordinate)
                                      .field("kinds", &Vegetation::kinds)
                                      .field("glades", &Vegetation::glades)
                                      .validate(checkVegetation)
                                      .done();
} // namespace

float Vegetation::openness(Vec2 xz) const {
    float open = 1;
    for (const Glade& g : glades) {
        float d = glm::length(xz - g.centre) / g.radius;
        // Stopping at 0.99 keeps the divisor below at 0.01 or more, even for a glade that is bare
        // to its rim.
        float bare = std::clamp(g.bare, 0.0f, 0.99f);
        float t = std::clamp((d - bare) / (1 - bare), 0.0f, 1.0f);
        // Smoothstep, flat at both ends. With radius 20 and bare 0.6, a point 16 m out has d 0.8,
        // t 0.5 and openness 0.5; at 12 m it is 0. Where glades overlap the barest one wins, and
        // their effects don't multiply.
        open = std::min(open, t * t * (3 - 2 * t));
    }
    return open;
}

} // namespace engine
