/*
 * Picks the camera to render from and converts between viewport points and world space. Both
 * conversions take the object's position and rotation and share one half-height formula, so they
 * must change together.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const bool cameraRegistered = reflect<Camera>("Camera")
                                  .field("fieldOfView", &Camera::fieldOfView)
                                  .field("nearClip", &Camera::nearClip)
                                  .field("farClip", &Camera::farClip)
                                  .field("depth", &Camera::depth)
                                  .field("clearColor", &Camera::clearColor)
                                  .done();
} // namespace

Camera* Camera::active(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.findAll<Camera>())
        if (c->enabled() && (!best || c->depth >= best->depth)) best = c;
    return best;
}

Ray Camera::viewportRay(Vec2 viewport01) const {
    // Half the view's height at distance 1: about 0.577 for 60 degrees.
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vec3 local{(viewport01.x * 2 - 1) * halfHeight * aspect_, (viewport01.y * 2 - 1) * halfHeight,
               1};
    Quat rotation = object().rotation();
    Vec3 direction = glm::normalize(rotation * local);
    // local.z is 1, so scaling by nearClip puts the origin exactly on the near plane.
    return {object().position() + rotation * (local * nearClip), direction};
}

Vec3 Camera::worldToViewport(Vec3 point) const {
    Vec3 local = glm::inverse(object().rotation()) * (point - object().position());
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Avoids dividing by zero for points level with the camera. Behind it z is negative and x and
    // y come out mirrored, so callers must check z.
    if (local.z == 0) return {0.5f, 0.5f, 0};
    Vec2 ndc{local.x / (local.z * halfHeight * aspect_), local.y / (local.z * halfHeight)};
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Mat4 Camera::viewMatrix() const {
    Vec3 eye = object().position();
    return glm::lookAtLH(eye, eye + object().forward(), object().up());
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect_, nearClip, farClip);
}

} // namespace engine
