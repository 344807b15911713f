#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1}; // edge lengths along the object's axes, before its scale

    BodyShape shape(Vec3 scale) const override;
};

} // namespace engine
