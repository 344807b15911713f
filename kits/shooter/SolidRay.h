#pragma once
// Ray casts that look past what a caller does not care about: the physics ray stops at the
// nearest collider, triggers included, so these step through the ones the filter rejects.
#include "engine/physics/Physics.h"

#include <functional>
#include <optional>

namespace kits {

using HitFilter = std::function<bool(const engine::RaycastHit&)>;

// The nearest hit along the ray that `accept` takes, up to `maxDistance`.
std::optional<engine::RaycastHit> firstAccepted(engine::Physics& physics, engine::Vec3 origin,
                                                engine::Vec3 direction, float maxDistance,
                                                const HitFilter& accept);

// Solid colliders only, none on `ignore` or below it (the caster's own body).
std::optional<engine::RaycastHit> solidHit(engine::Physics& physics, engine::Vec3 origin,
                                           engine::Vec3 direction, float maxDistance,
                                           const engine::SceneObject* ignore);

// The centre of the target's collider bounds: its own colliders, else those below it (an
// animal's hit zones), else its position.
engine::Vec3 aimPointOf(const engine::SceneObject& target);

} // namespace kits
