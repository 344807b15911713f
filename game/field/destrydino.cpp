/*
 * Hands the delayed removal to the world once, in start(), so no timer runs here.
 */
#include "game/field/destrydino.h"

#include "engine/core/Reflection.h"

namespace game {

namespace {
constexpr double kLifetime = 15;
}

void destrydino::start() {
    world().destroy(object(), kLifetime);
}

static const bool destrydinoRegistered = engine::reflect<destrydino>("destrydino").done();

} // namespace game
