/*
 * Scales the edge lengths per axis, then halves them for BoxShape's half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

BodyShape BoxCollider::shape(Vec3 scale) const {
    return BoxShape{size * scale * 0.5f};
}

} // namespace engine
