/*
 * Turns a collision with a deer into a hit count written straight into its DeerAi, whatever hits
 * it had before.
 */
#include "game/field/GameOverVehicle.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/field/DeerAi.h"

namespace game {

namespace {
constexpr int kRunOver = 4;
}

void GameOverVehicle::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.other) return;
    // Only the struck object itself is searched; other obstacles are ignored.
    if (auto* deer = collision.other->object().get<DeerAi>()) deer->BulletHit = kRunOver;
}

static const bool gameOverVehicleRegistered =
    engine::reflect<GameOverVehicle>("GameOverVehicle").done();

} // namespace game
