#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Upright along the object's Y axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f; // scaled by the larger of the object's X and Z scales
    float height = 2.0f; // end to end, caps included; scaled by the object's Y scale

    BodyShape shape(Vec3 scale) const override;
};

} // namespace engine
