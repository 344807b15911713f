#include "render/shadow/ShadowView.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {
constexpr float kMaxZoom = 4;
constexpr float kBoxStep = 8; // metres: the box grows in steps so its texels keep their size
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
    if (towardSun.y <= 0.01f || shadowDistance <= 0 || mapSize <= 0) return v;
    const engine::SceneObject& o = camera.object();
    float halfFov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 170.0f)) * 0.5f;
    float zoom = std::clamp(std::tan(glm::radians(30.0f)) / std::tan(halfFov), 1.0f, kMaxZoom);
    float nearest = std::max(camera.nearClip, 0.01f);
    v.reach = std::clamp(shadowDistance * zoom, nearest + 1, std::max(camera.farClip, nearest + 1));

    Vec3 up = std::abs(towardSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    v.lightView = glm::lookAtLH(Vec3(0), -towardSun, up);
    Vec3 eye = o.position(), forward = o.forward(), camUp = o.up(), right = o.right();
    Vec3 lo(1e30f), hi(-1e30f);
    for (float d : {nearest, v.reach}) {
        float h = d * std::tan(halfFov), w = h * camera.aspect();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vec3 corner = eye + forward * d + right * (sx * w) + camUp * (sy * h);
                Vec3 p = Vec3(v.lightView * engine::Vec4(corner, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    }
    // Whole steps of size and of texels, so the map does not crawl as the view moves.
    for (int axis = 0; axis < 2; ++axis) {
        float extent = std::ceil((hi[axis] - lo[axis]) / kBoxStep) * kBoxStep + kBoxStep;
        float texel = extent / float(mapSize);
        lo[axis] = std::floor(lo[axis] / texel) * texel;
        hi[axis] = lo[axis] + extent;
    }
    lo.z -= kCasterReach;
    hi.z += 1;
    v.boxMin = lo;
    v.boxMax = hi;
    v.lightViewProjection = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * v.lightView;
    v.towardSun = glm::normalize(towardSun);
    v.shadedViewProjection =
        glm::perspectiveLH_NO(2 * halfFov, camera.aspect(), nearest, v.reach) * camera.viewMatrix();
    v.on = true;
    return v;
}

} // namespace render
