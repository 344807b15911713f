#pragma once
// The ground: an infinite plane through the object's position (facing the object's up), or a
// height field whose first sample lies at the object's position and which spreads along +X and
// +Z. Always static; navigation meshes walk on it.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class GroundCollider : public Collider {
public:
    // resolution x resolution samples, row by row (along Z), each row along X; empty for a plane.
    std::vector<float> heights;
    int resolution = 0;
    Vec2 size{0}; // the field's extent along X and Z, in metres before the object's scale

    bool isHeightField() const { return !heights.empty(); }
    BodyShape shape(Vec3 scale) const override;
    bool canMove() const override { return false; }
};

} // namespace engine
