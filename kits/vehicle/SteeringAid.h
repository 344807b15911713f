#pragma once
// A driver's aid for scripts and demos: the steering that takes a car toward a target,
// swerving round the solid things in its way. -1 is full lock left, 1 full lock right.
#include "engine/core/SceneObject.h"

namespace kits {

float aidedSteer(const engine::SceneObject& car, const engine::SceneObject& target);

} // namespace kits
