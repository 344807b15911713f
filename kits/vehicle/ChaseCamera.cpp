#include "kits/vehicle/ChaseCamera.h"

#include "engine/physics/Physics.h"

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
    object().setPosition(place());
    lookAtTarget();
}

void ChaseCamera::lateUpdate() {
    const float dt = world().deltaTime();
    if (!target || dt <= 0) return;
    heading_ = glm::normalize(heading_ + (flatHeading() - heading_) * closing(turnRate, dt));
    const Vec3 now = object().position();
    object().setPosition(now + (place() - now) * closing(followRate, dt));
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
        .done();

} // namespace kits
