#include "engine/physics/GroundCollider.h"

namespace engine {

BodyShape GroundCollider::shape(Vec3 scale) const {
    if (!isHeightField()) return PlaneShape{};
    HeightFieldShape field{resolution, resolution, {0, 0}, heights};
    // A field too small to have spacing is refused by the physics world with its reason.
    if (resolution > 1)
        field.spacing = Vec2(size.x * scale.x, size.y * scale.z) / float(resolution - 1);
    for (float& h : field.heights)
        h *= scale.y;
    return field;
}

} // namespace engine
