/*
 * Scales a capsule with one radius for both horizontal axes, keeping it round.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

BodyShape CapsuleCollider::shape(Vec3 scale) const {
    return CapsuleShape{radius * std::max(scale.x, scale.z), height * scale.y};
}

} // namespace engine
