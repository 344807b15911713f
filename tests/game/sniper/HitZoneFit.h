#pragma once
// How the hit zones of a prey animal fit its model standing at rest: every visible vertex of
// the meshed surface lies in or next to a zone, and a vertex that moves with the legs, the
// body, the neck or the head lies nearest a zone of the part a shot there must strike; the zones
// stand clear of the ground and of each other, so a walking animal costs no contact tests.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace sniper_test {

// One line per fault, naming the animal, the group of bones or the zones, and a spot in the
// animal's space; empty when the zones fit.
std::vector<std::string> hitZoneFaults(engine::World& world, const engine::SceneObject& animal);

// A point as "(x, y, z)" to centimetres, for fault lines.
std::string spot(engine::Vec3 p);

} // namespace sniper_test
