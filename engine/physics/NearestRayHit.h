#pragma once
// The nearest body along a ray: Bullet's broadphase finds the bodies whose bounds the ray
// crosses, raycastShape measures each.
#include "engine/physics/ShapeRaycast.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <optional>

namespace engine::physics_detail {

struct BodyRayHit {
    ShapeHit shape;
    btCollisionObject* object = nullptr;
};

// direction is unit length; layerMask is matched against the bodies' broadphase groups.
std::optional<BodyRayHit> nearestRayHit(btBroadphaseInterface& broadphase, glm::vec3 origin,
                                        glm::vec3 direction, float length, std::uint32_t layerMask);

} // namespace engine::physics_detail
