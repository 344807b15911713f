/*
 * Copies hitPoints into the image's fill each frame, so hitPoints is the value to change for a
 * lasting effect: 0.5 gives a half-full gauge.
 */
#include "game/field/healthFind.h"

#include "engine/core/Reflection.h"

namespace game {

void healthFind::start() {
    // Replaces any reference set beforehand with the image on this same object.
    health = object().get<engine::Image>();
}

void healthFind::update() {
    if (health) health->fillAmount = hitPoints;
}

static const bool healthFindRegistered = engine::reflect<healthFind>("healthFind")
                                             .field("health", &healthFind::health)
                                             .field("hitPoints", &healthFind::hitPoints)
                                             .done();

} // namespace game
