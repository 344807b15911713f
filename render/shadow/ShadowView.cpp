#include "render/shadow/ShadowView.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {
constexpr float kMaxZoom = 4;
// The grid the map's centre snaps to, in texels: the map moves once the eye walks this far.
constexpr int kSnapTexels = 16;
constexpr float kDepthCells = 8; // and its depth range, in cells
} // namespace

bool ShadowView::casts(Vec3 centre, float radius) const {
    Vec3 p = Vec3(lightView * engine::Vec4(centre, 1));
    return p.x + radius >= boxMin.x && p.x - radius <= boxMax.x && p.y + radius >= boxMin.y &&
           p.y - radius <= boxMax.y && p.z - radius <= boxMax.z && p.z + radius >= boxMin.z;
}

bool ShadowView::shades(Vec3 centre, float radius) const {
    // The shadow ends where the sun's ray through the sphere's top has come down past its foot.
    float drop = (2 * radius + kGroundBelowCaster) / std::max(towardSun.y, 0.01f);
    Vec3 end = centre - towardSun * drop;
    Mat4 t = glm::transpose(shadedViewProjection);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            engine::Vec4 plane = t[3] + sign * t[axis];
            float least = -radius * glm::length(Vec3(plane));
            if (glm::dot(Vec3(plane), centre) + plane.w < least &&
                glm::dot(Vec3(plane), end) + plane.w < least)
                return false;
        }
    return true;
}

ShadowView fitShadow(const engine::Camera& camera, Vec3 towardSun, float shadowDistance,
                     int mapSize) {
    ShadowView v;
    if (towardSun.y <= 0.01f || shadowDistance <= 0 || mapSize <= kSnapTexels) return v;
    const engine::SceneObject& o = camera.object();
    float halfFov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 170.0f)) * 0.5f;
    float zoom = std::clamp(std::tan(glm::radians(30.0f)) / std::tan(halfFov), 1.0f, kMaxZoom);
    float nearest = std::max(camera.nearClip, 0.01f);
    v.reach = std::clamp(shadowDistance * zoom, nearest + 1, std::max(camera.farClip, nearest + 1));

    Vec3 up = std::abs(towardSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    v.lightView = glm::lookAtLH(Vec3(0), -towardSun, up);
    // Shadows fade out by the distance from the eye, so the shaded part of the view lies in a
    // ball: around the eye for a wide view, so that turning keeps the map; around the view's
    // narrow cone when zoomed, else the map's texels would grow with the reach.
    Vec3 centre = o.position();
    float radius = v.reach;
    if (zoom > 1) {
        // The smallest ball that holds the cone out to the reach: through the eye and the far
        // corners for a narrow cone, around the far corners' circle for a wider one.
        float corner = std::atan(std::tan(halfFov) * std::hypot(1.0f, camera.aspect()));
        float along = v.reach / (2 * std::cos(corner));
        radius = along;
        if (corner >= glm::radians(45.0f)) {
            along = v.reach * std::cos(corner);
            radius = v.reach * std::sin(corner);
        }
        centre += o.forward() * along;
    }
    // The ball's square across the sun's rays, its centre snapped to a grid of whole texels
    // (the depth range to a coarser one): the map stays the same while the eye keeps in a cell.
    float texel = 2 * radius / float(mapSize - kSnapTexels);
    float cell = kSnapTexels * texel, half = 0.5f * mapSize * texel;
    Vec3 inLight(v.lightView * engine::Vec4(centre, 1));
    Vec3 snapped(glm::round(engine::Vec2(inLight) / cell) * cell, 0);
    float depthStep = kDepthCells * cell;
    snapped.z = std::round(inLight.z / depthStep) * depthStep;
    float deep = radius + 0.5f * depthStep;
    v.boxMin = snapped - Vec3(half, half, deep + kCasterReach);
    v.boxMax = snapped + Vec3(half, half, deep + 1);
    v.lightViewProjection =
        glm::orthoLH_NO(v.boxMin.x, v.boxMax.x, v.boxMin.y, v.boxMax.y, v.boxMin.z, v.boxMax.z) *
        v.lightView;
    v.towardSun = glm::normalize(towardSun);
    v.shadedViewProjection =
        glm::perspectiveLH_NO(2 * halfFov, camera.aspect(), nearest, v.reach) * camera.viewMatrix();
    v.on = true;
    return v;
}

} // namespace render
