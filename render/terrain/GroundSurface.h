#pragma once
// The height of the scene's ground where a plant would stand: the highest of its grounds
// (planes and height fields, as the physics and the terrain pass see them) at a point.
#include "engine/physics/GroundCollider.h"

#include <optional>
#include <vector>

namespace render {

// A point of a height field at (u, v) counted in samples (0 .. resolution - 1 each), on the two
// triangles each cell is drawn as (heightFieldMesh: a b c, then a c d): its height in the
// field's space and its triangle's index, two a cell, row by row. The field must be whole.
struct FieldPoint {
    float height;
    std::size_t triangle;
};
FieldPoint fieldPoint(const engine::GroundCollider& field, float u, float v);

class GroundSurface {
public:
    explicit GroundSurface(std::vector<const engine::GroundCollider*> grounds);

    // The world height at world (x, z); none where no ground is.
    std::optional<float> height(engine::Vec2 xz) const;
    // The steepest slope around (x, z) in degrees, from heights `step` metres away.
    float slope(engine::Vec2 xz, float step = 1) const;

private:
    std::optional<float> heightOn(const engine::GroundCollider& g, engine::Vec2 xz) const;
    std::vector<const engine::GroundCollider*> grounds_;
};

} // namespace render
