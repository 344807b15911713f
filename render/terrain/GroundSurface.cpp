/*
 * Finds how high and how steep the ground is at a world (x, z), asking each ground in turn and
 * keeping the highest answer. A plane is solved from its up vector; a height field is read in its
 * own space through fieldPoint and the result carried back to the world. The slope is worked out
 * from four such height reads. The colliders are held by plain pointer, so they must outlive the
 * surface.
 */
#include "render/terrain/GroundSurface.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

FieldPoint fieldPoint(const engine::GroundCollider& g, float u, float v) {
    int r = g.resolution;
    // The far edge belongs to the last cell: with r = 5, u = 4 gives col 3 and fx 1. Without the
    // limit h[r + 1] would read beyond the cell's own samples.
    int col = std::min(int(u), r - 2), row = std::min(int(v), r - 2);
    float fx = u - float(col), fz = v - float(row);
    const float* h = &g.heights[std::size_t(row * r + col)];
    float a = h[0], b = h[1], c = h[r + 1], d = h[r];
    // On the diagonal (fx == fz) both formulas come to a + (c - a) * fx, so the two triangles meet
    // without a step.
    bool first = fx >= fz;
    return {first ? a + (b - a) * fx + (c - b) * fz : a + (d - a) * fz + (c - d) * fx,
            std::size_t((row * (r - 1) + col) * 2 + (first ? 0 : 1))};
}

GroundSurface::GroundSurface(std::vector<const engine::GroundCollider*> grounds)
    : grounds_(std::move(grounds)) {}

std::optional<float> GroundSurface::height(Vec2 xz) const {
    std::optional<float> best;
    for (const engine::GroundCollider* g : grounds_)
        if (auto h = heightOn(*g, xz); h && (!best || *h > *best)) best = h;
    return best;
}

float GroundSurface::slope(Vec2 xz, float step) const {
    // A point with no ground counts as height 0 here.
    auto h = [&](Vec2 p) { return height(p).value_or(0); };
    float dx = (h(xz + Vec2(step, 0)) - h(xz - Vec2(step, 0))) / (2 * step);
    float dz = (h(xz + Vec2(0, step)) - h(xz - Vec2(0, step))) / (2 * step);
    return glm::degrees(std::atan(std::sqrt(dx * dx + dz * dz)));
}

// Height fields are read on the same two triangles per cell as the terrain mesh draws them.
std::optional<float> GroundSurface::heightOn(const engine::GroundCollider& g, Vec2 xz) const {
    const engine::SceneObject& o = g.object();
    if (!g.isHeightField()) {
        Vec3 n = o.up(), p = o.position();
        if (std::abs(n.y) < 1e-3f) return std::nullopt;
        // The plane's equation n . (q - p) = 0 solved for q.y, which is why an almost upright
        // plane was turned away above.
        return p.y - (n.x * (xz.x - p.x) + n.z * (xz.y - p.z)) / n.y;
    }
    int r = g.resolution;
    // fieldPoint indexes without checks, so an incomplete field has to stop here.
    if (r < 2 || g.heights.size() < std::size_t(r) * std::size_t(r) || g.size.x <= 0 ||
        g.size.y <= 0)
        return std::nullopt;
    engine::Mat4 toWorld = o.localToWorld();
    Vec3 local = Vec3(glm::inverse(toWorld) * Vec4(xz.x, 0, xz.y, 1));
    float u = local.x / g.size.x * float(r - 1), v = local.z / g.size.y * float(r - 1);
    if (u < 0 || v < 0 || u > float(r - 1) || v > float(r - 1)) return std::nullopt;
    float h = fieldPoint(g, u, v).height;
    return (toWorld * Vec4(local.x, h, local.z, 1)).y;
}

} // namespace render
