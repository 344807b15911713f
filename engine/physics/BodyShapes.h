#pragma once
// Turns a body's shape description into the Bullet shape that represents it.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::physics_detail {

struct ShapeParts {
    std::unique_ptr<btCollisionShape> shape;
    // A height field's samples: Bullet reads them in place, so they live as long as the shape.
    std::vector<float> heights;
    glm::vec3 origin{0.0f}; // where Bullet's shape origin lies in the shape's own frame
    bool convex = true;     // only convex shapes can be kinematic or dynamic
};

// Throws std::invalid_argument for sizes that are not positive and finite, or a height
// field whose samples do not fill its grid.
ShapeParts makeShape(const BodyShape& shape);

} // namespace engine::physics_detail
