#include "kits/vehicle/ChaseCamera.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace kits {

using engine::Vec3;

namespace {
// The share of the way to close this frame, whatever the frame's length.
float closing(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}
} // namespace

void ChaseCamera::start() {
    snapBehind();
}

void ChaseCamera::onEnable() {
    snapBehind();
}

void ChaseCamera::snapBehind() {
    if (!target) return;
    heading_ = flatHeading();
    object().setPosition(clearOfObstacles(place()));
    lookAtTarget();
}

void ChaseCamera::lateUpdate() {
    const float dt = world().deltaTime();
    if (!target || dt <= 0) return;
    heading_ = glm::normalize(heading_ + (flatHeading() - heading_) * closing(turnRate, dt));
    const Vec3 now = object().position();
    object().setPosition(clearOfObstacles(now + (place() - now) * closing(followRate, dt)));
    lookAtTarget();
}

// The target's forward on the ground plane; the last heading while it points up or down.
Vec3 ChaseCamera::flatHeading() const {
    Vec3 forward = target->forward();
    forward.y = 0;
    const float length = glm::length(forward);
    return length > 1e-3f ? forward / length : heading_;
}

Vec3 ChaseCamera::place() const {
    Vec3 at = target->position() - heading_ * distance + Vec3(0, height, 0);
    if (groundLayer < 0 || groundLayer > 31) return at;
    // The ground stands still: its bodies are where they were at the physics step.
    const auto& bodies = world().system<engine::Physics>().bodies();
    const auto below = bodies.raycast(at + Vec3(0, 100, 0), Vec3(0, -1, 0), 200, 1u << groundLayer);
    if (below) at.y = std::max(at.y, below->point.y + groundClearance);
    return at;
}

// Where the sight line from the looked-at point to the wanted place first meets a solid
// collider, less the margin; triggers and the car's own colliders are seen through. A rise of
// the ground that hides the car counts too, so the camera comes in over the crest.
Vec3 ChaseCamera::clearOfObstacles(Vec3 wanted) const {
    const Vec3 from = target->position() + Vec3(0, lookHeight, 0);
    const Vec3 line = wanted - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return wanted;
    const Vec3 direction = line / length;
    auto& physics = world().system<engine::Physics>();
    // Each pass starts just past what it saw through; a shape holding the start is not hit.
    float travelled = 0;
    while (travelled < length) {
        const auto hit =
            physics.raycast(from + direction * travelled, direction, length - travelled);
        if (!hit) break;
        const engine::SceneObject& owner = hit->object();
        travelled += hit->distance + 1e-3f;
        if (hit->collider->isTrigger || &owner == target.get() || owner.isDescendantOf(*target))
            continue;
        return from + direction * std::max(0.0f, travelled - 1e-3f - obstacleMargin);
    }
    return wanted;
}

void ChaseCamera::lookAtTarget() {
    object().lookAt(target->position() + Vec3(0, lookHeight, 0));
}

static const bool chaseCameraRegistered =
    engine::reflect<ChaseCamera>("ChaseCamera")
        .field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("lookHeight", &ChaseCamera::lookHeight)
        .field("followRate", &ChaseCamera::followRate)
        .field("turnRate", &ChaseCamera::turnRate)
        .field("groundClearance", &ChaseCamera::groundClearance)
        .field("groundLayer", &ChaseCamera::groundLayer)
        .field("obstacleMargin", &ChaseCamera::obstacleMargin)
        .done();

} // namespace kits
