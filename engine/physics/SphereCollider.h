#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f; // before the object's scale; its largest axis counts

    BodyShape shape(Vec3 scale) const override;
};

} // namespace engine
