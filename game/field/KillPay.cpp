/*
 * Names a killed animal and books its pay; paying once per kill is left to the caller, as
 * EnemyAi::dead does with togle.
 */
#include "game/field/KillPay.h"

#include "engine/graphics/SkinnedModel.h"
#include "game/frontend/HuntWatcher.h"
#include "game/frontend/ScoreManager.h"

#include <vector>

namespace game {

std::string preyName(const engine::SceneObject& animal) {
    std::vector<engine::SkinnedModel*> models;
    animal.getAllInChildren(models);
    for (engine::SkinnedModel* model : models)
        if (!model->modelName().empty()) return std::string(model->modelName());
    std::string name = animal.name();
    constexpr std::string_view kClone = "(Clone)";
    // At most one suffix goes: "Deer(Clone)(Clone)" becomes "Deer(Clone)".
    if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
    return name;
}

void payKill(engine::World& world, ScoreManager* wallet, const engine::SceneObject* animal,
             int coins) {
    // A null animal is booked as "kill", and the watchers are handed the same null.
    if (wallet) wallet->AddScore(coins, animal ? preyName(*animal) : std::string("kill"));
    tellHuntWatchers(world, [&](HuntWatcher& w) { w.animalKilled(animal, coins); });
}

} // namespace game
