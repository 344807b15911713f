#pragma once
// Whether physics moves an animal's body (a simulated, non-kinematic rigid body on it or on
// one of its parts), in which case the renderer leaves its fall to physics.
#include "engine/core/SceneObject.h"

namespace render {

bool isRagdoll(const engine::SceneObject& animal);

} // namespace render
