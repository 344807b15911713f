#include "kits/vehicle/SteeringAid.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace kits {

using engine::Vec3;

namespace {
constexpr float kFullLockOff = 30; // degrees off the nose at which the aid turns fully
constexpr float kLookAhead = 30;   // metres ahead in which the aid swerves
constexpr float kWidestTurn = 45;  // degrees off the target's way it looks for a clear one
constexpr float kTurnStep = 5;
// Metres either side of the line kept clear: half the car and a margin.
constexpr float kHalfWidth = 1.8f;
constexpr float kNose = 2.6f;      // metres from the car's centre to past its front
constexpr float kProbeStep = 1.5f; // metres between the spots looked at along the line
constexpr float kProbeHeight = 8;  // metres above the car a spot is looked at from

// What stands on the ground at a spot, looked at from above, so that the line follows the
// road up and down: gates and other triggers are seen through, and the ground is the road.
engine::Collider* solidAt(engine::World& world, Vec3 spot) {
    auto& physics = world.system<engine::Physics>();
    const Vec3 down(0, -1, 0);
    float reach = 2 * kProbeHeight;
    for (int seen = 0; seen < 4 && reach > 0; ++seen) {
        auto hit = physics.raycast(spot, down, reach);
        if (!hit || dynamic_cast<engine::GroundCollider*>(hit->collider)) return nullptr;
        if (!hit->collider->isTrigger) return hit->collider;
        const float past = hit->distance + 0.05f;
        spot += down * past;
        reach -= past;
    }
    return nullptr;
}

float degreesOff(Vec3 ahead, Vec3 right, Vec3 way) {
    return glm::degrees(std::atan2(glm::dot(way, right), glm::dot(way, ahead)));
}

// How far the car could go along `way` (flat, unit) before it met something, and whether
// that thing stands right (above 0) or left of the way.
struct Clearance {
    float distance;
    float obstacleSide = 0;
};

Clearance clearAlong(const engine::SceneObject& car, Vec3 way, float reach) {
    const Vec3 side(way.z, 0, -way.x);
    for (float ahead = kNose; ahead < reach; ahead += kProbeStep)
        for (float lateral : {0.0f, -kHalfWidth / 2, kHalfWidth / 2, -kHalfWidth, kHalfWidth}) {
            const Vec3 spot =
                car.position() + way * ahead + side * lateral + Vec3(0, kProbeHeight, 0);
            if (const engine::Collider* obstacle = solidAt(car.world(), spot))
                return {ahead, glm::dot(obstacle->object().position() - car.position(), side)};
        }
    return {reach};
}

} // namespace

float aidedSteer(const engine::SceneObject& car, const engine::SceneObject& target) {
    Vec3 to = target.position() - car.position();
    to.y = 0;
    const float distance = glm::length(to);
    if (distance < 1e-3f) return 0;
    const Vec3 straight = to / distance;
    const Vec3 right(straight.z, 0, -straight.x);
    // The way nearest the target's that is clear as far as the aid looks (or, when none is,
    // the one clear the furthest): straight at it first, then ever wider either side, first
    // on the side away from what blocks the straight way.
    const float reach = std::min(kLookAhead, distance);
    const Clearance ahead = clearAlong(car, straight, reach);
    Vec3 best = straight;
    float bestClear = ahead.distance;
    const float awayFirst = ahead.obstacleSide > 0 ? -1.0f : 1.0f;
    for (float turn = kTurnStep; turn <= kWidestTurn && bestClear < reach; turn += kTurnStep)
        for (float away : {awayFirst, -awayFirst}) {
            Vec3 way = engine::fromEuler({0, turn, 0}) * straight;
            if (glm::dot(way, right) * away < 0) way = engine::fromEuler({0, -turn, 0}) * straight;
            const float clear = clearAlong(car, way, reach).distance;
            if (clear > bestClear) {
                best = way;
                bestClear = clear;
            }
            if (bestClear >= reach) break;
        }
    return std::clamp(degreesOff(car.forward(), car.right(), best) / kFullLockOff, -1.0f, 1.0f);
}

} // namespace kits
