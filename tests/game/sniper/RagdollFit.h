#pragma once
// How the ragdoll of a prey animal fits its model standing at rest: each rigid body is named as
// the bone it carries, its box holds the vertices that move with that bone, and reaches no
// further than the vertices of the bones it carries (that bone and those below it that have no
// body of their own), so that the carcass lies where the drawn animal does.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace sniper_test {

// One line per fault, naming the animal, the body and a spot in the model's space; empty when
// the ragdoll fits.
std::vector<std::string> ragdollFaults(engine::World& world, const engine::SceneObject& animal);

} // namespace sniper_test
