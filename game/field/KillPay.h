#pragma once
// A kill's pay: the coins go into a wallet under the animal's name ("+100 Deer"), and the
// hunt's watchers hear of the kill and what it paid.
#include "engine/core/World.h"

#include <string>

namespace game {

class ScoreManager;

// The animal's kind as a player reads it: the model it wears ("Deer"), else its object's name
// without the "(Clone)" of a copy.
std::string preyName(const engine::SceneObject& animal);

// `wallet` may be null (a scene without one): the watchers still hear of the kill.
void payKill(engine::World& world, ScoreManager* wallet, const engine::SceneObject* animal,
             int coins);

} // namespace game
