/*
 * Reacts only when the entering component's own object carries the tag, and turns once on entry
 * without following the enemy afterwards.
 */
#include "game/field/DetechEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

void DetechEnemy::onTriggerEnter(engine::Component& other) {
    engine::SceneObject& enemy = other.object();
    if (enemy.tag() != "Enemy") return;
    object().lookAt(enemy.position());
    engine::log::game::info("Enemy");
}

static const bool detechEnemyRegistered = engine::reflect<DetechEnemy>("DetechEnemy").done();

} // namespace game
