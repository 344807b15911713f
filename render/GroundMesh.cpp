/*
 * Turns a ground collider into something to draw. A height field becomes two flat-shaded triangles
 * per grid cell, with vertices in the object's own space; a plane gets a matrix that centres a
 * large quad under the eye.
 */
#include "render/GroundMesh.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace render {

using engine::Vec3;

namespace {
void addTriangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    // Slivers of almost no area have no usable normal, and normalizing a zero vector would give
    // NaN.
    if (glm::dot(n, n) < 1e-12f) return;
    n = glm::normalize(n);
    // Upward, counter-clockwise seen from above in left-handed axes (see ShapeMesh).
    if (n.y < 0) n = -n;
    // The winding is fixed apart from the normal. For a level cell, a (0,0,0), b (1,0,0), c
    // (1,0,1) have a cross product pointing down, so the order stays.
    if (glm::dot(glm::cross(b - a, c - a), n) > 0) std::swap(b, c);
    out.insert(out.end(), {{a, n}, {b, n}, {c, n}});
}
} // namespace

std::vector<MeshVertex> heightFieldMesh(const engine::GroundCollider& g) {
    std::vector<MeshVertex> out;
    int r = g.resolution;
    // Two samples a side is the least that makes a cell; it also keeps the divisions by r - 1 from
    // dividing by zero.
    if (r < 2 || g.heights.size() < std::size_t(r) * std::size_t(r)) return out;
    auto at = [&](int col, int row) {
        return Vec3(g.size.x * float(col) / float(r - 1), g.heights[std::size_t(row * r + col)],
                    g.size.y * float(row) / float(r - 1));
    };
    out.reserve(std::size_t(r - 1) * std::size_t(r - 1) * 6);
    for (int row = 0; row + 1 < r; ++row)
        for (int col = 0; col + 1 < r; ++col) {
            Vec3 a = at(col, row), b = at(col + 1, row), c = at(col + 1, row + 1),
                 d = at(col, row + 1);
            addTriangle(out, a, b, c);
            addTriangle(out, a, c, d);
        }
    return out;
}

engine::Mat4 groundPlaneTransform(const engine::GroundCollider& g, Vec3 eye, float farClip) {
    const engine::SceneObject& o = g.object();
    Vec3 up = o.up(), origin = o.position();
    Vec3 below = eye - up * glm::dot(eye - origin, up); // the camera dropped onto the plane
    // The quad reaches the far clip distance on every side of the eye: 1000 gives a width of 2000.
    // The clamp holds the width between 20 and 10000.
    float extent = 2 * std::clamp(farClip, 10.0f, 5000.0f);
    engine::Mat4 m = glm::translate(engine::Mat4(1), below) * glm::mat4_cast(o.rotation());
    return glm::scale(m, Vec3(extent, 1, extent));
}

} // namespace render
