#pragma once
// Targets named without a path (read with the scenario, see Scenario.cpp), for scenarios that do
// not know how a scene is laid out:
//   {"tag": "Enemy"}  the active object with that tag nearest to the active camera
//   {"name": "Fire"}  the first active object of that name at any depth
// and the distance condition between two targets:
//   {"distance": {"from": TARGET, "to": TARGET, "below": D}}   (or "above")
#include "app/runner/Scenario.h"

namespace engine {
class World;
class SceneObject;
} // namespace engine

namespace runner {

bool isNamedTarget(const Target& t);
engine::SceneObject* resolveNamedTarget(engine::World& world, const Target& t);

} // namespace runner
