#pragma once
// Unit-sized, flat-shaded triangle lists for the model shapes, centred on the origin: a box of
// side 1, a sphere, cylinder and cone of diameter 1 and height 1 (axis Y), a 1 x 1 plane in XZ
// facing up. Every triangle is counter-clockwise seen from outside in the engine's left-handed
// axes, so back faces can be culled. Capsules are drawn as a cylinder and two spheres (see
// SceneDrawList), because a scaled capsule would stretch its ends.
#include "engine/core/Math.h"
#include "engine/graphics/Model.h"

#include <vector>

namespace render {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
};

std::vector<MeshVertex> shapeMesh(engine::ModelShape shape);

} // namespace render
