#pragma once
// A camera that follows a car from behind and above: it eases toward its place behind the
// target's heading and looks at a point over the target, never dipping under the ground (the
// static colliders of `groundLayer`) and pulling in short of a solid collider (a trunk, a rock)
// between the point it looks at and its place.
// Put it on the camera's object; it moves in late update, after the car has moved.
#include "engine/core/World.h"

namespace kits {

class ChaseCamera : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    float distance = 7;          // metres behind the target
    float height = 2.8f;         // metres above it
    float lookHeight = 1.2f;     // the point looked at, above the target's origin
    float followRate = 5;        // per second: how fast the camera closes on its place
    float turnRate = 3;          // per second: how fast it swings round behind a turning car
    float groundClearance = 1;   // metres the camera keeps above the ground
    int groundLayer = -1;        // the layer the ground is on; -1: no ground to keep above
    float obstacleMargin = 0.3f; // metres the camera keeps short of what stands in its way

    void start() override;
    // Shown again, the camera starts behind its target instead of sweeping in from where it
    // was left.
    void onEnable() override;
    void lateUpdate() override;

private:
    void snapBehind();
    engine::Vec3 flatHeading() const;
    engine::Vec3 place() const;
    engine::Vec3 clearOfObstacles(engine::Vec3 wanted) const;
    void lookAtTarget();

    engine::Vec3 heading_{0, 0, 1};
};

} // namespace kits
