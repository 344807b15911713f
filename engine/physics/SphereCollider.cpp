/*
 * Scales the radius by the largest axis: 0.5 at scale (1, 3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

BodyShape SphereCollider::shape(Vec3 scale) const {
    return SphereShape{radius * std::max({scale.x, scale.y, scale.z})};
}

} // namespace engine
