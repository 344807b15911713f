#pragma once
// Where a ray first enters one body's shape. Boxes, spheres, capsules and planes are solved in
// closed form, exact and far cheaper than Bullet's general convex cast; height fields go
// through Bullet's own accelerated triangle test.
#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

#include <optional>

namespace engine::physics_detail {

struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f}; // unit length, world space
};

// direction is unit length. A ray that starts inside a solid shape (or below a plane) does
// not hit it, so a camera inside its own player's capsule sees past it.
std::optional<ShapeHit> raycastShape(btCollisionObject& object, glm::vec3 origin,
                                     glm::vec3 direction, float maxDistance);

} // namespace engine::physics_detail
