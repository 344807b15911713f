#pragma once
// The animals of a wave still to be shot: each "Enemy" marker whose animal (the marker's
// parent, or the marker itself) has not died. A dead animal keeps its marker until it is
// removed a few seconds later, so the marker alone would count it twice as long.
#include "engine/core/World.h"

#include <vector>

namespace game {

std::vector<engine::SceneObject*> livingQuarry(const engine::World& world);

} // namespace game
