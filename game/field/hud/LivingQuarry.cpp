/*
 * Goes from each "Enemy" marker to its animal and keeps those whose own component does not report
 * a death.
 */
#include "game/field/hud/LivingQuarry.h"

#include "game/field/StagAi.h"
#include "game/field/WaypointAnimal.h"
#include "kits/shooter/CharacterDamage.h"

namespace game {

namespace {
// The first component found decides, in this order. togle counts as alive while true, the reverse
// of the other two flags, and an animal with none of the three counts as living.
bool hasDied(const engine::SceneObject& animal) {
    if (const auto* walker = animal.get<WaypointAnimal>()) return !walker->togle;
    if (const auto* stag = animal.get<StagAi>()) return stag->isDead;
    if (const auto* character = animal.get<kits::CharacterDamage>()) return character->dead;
    return false;
}
} // namespace

std::vector<engine::SceneObject*> livingQuarry(const engine::World& world) {
    std::vector<engine::SceneObject*> living;
    for (engine::SceneObject* mark : world.findAllWithTag("Enemy")) {
        engine::SceneObject* animal = mark->parent() ? mark->parent() : mark;
        if (!hasDied(*animal)) living.push_back(animal);
    }
    return living;
}

} // namespace game
