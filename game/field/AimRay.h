#pragma once
// The ray through the centre of the player's view, as the aim feedback casts it: nearest
// collider within 1000 m, triggers included.
#include "engine/graphics/Camera.h"
#include "engine/physics/Physics.h"

#include <optional>

namespace game {

inline constexpr float kAimRayLength = 1000;

// The camera of the object tagged "MainCamera"; null without one.
engine::Camera* mainCamera(engine::World& world);
std::optional<engine::RaycastHit> castViewCentre(engine::World& world, const engine::Camera& cam);

} // namespace game
