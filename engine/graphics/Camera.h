#pragma once
// A view into the scene. The enabled camera on an active object with the highest depth renders
// (Camera::active); its forward is the object's forward (+Z), up is the object's up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Color clearColor{0.19f, 0.3f, 0.47f, 1};

    // Highest depth wins; among equal depths the one created last (it draws on top).
    static Camera* active(World& world);

    // Width over height of the view; the renderer sets the window's, headless keeps 16:9.
    float aspect() const { return aspect_; }
    void setAspect(float a) { aspect_ = a; }

    // The ray from the near plane through a viewport point ((0,0) bottom-left, (1,1) top-right).
    Ray viewportRay(Vec2 viewport01) const;
    // Where a world point shows: viewport x, y and the distance along forward as z.
    Vec3 worldToViewport(Vec3 point) const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const; // OpenGL clip space (depth -1..1)

private:
    float aspect_ = 16.0f / 9.0f;
};

} // namespace engine
