/*
 * Drives a Bullet raycast vehicle attached to the object's dynamic rigid body. Each frame update
 * asks vehicle() for it, which builds, rebuilds or drops it as the body comes and goes; drive then
 * turns throttle and steer into engine force, brake force and wheel angle, and poseWheels copies
 * the simulated wheels onto the scene objects. link_ pairs the vehicle with the id of the body it
 * was built on. That pointer does not own the vehicle and can go stale with the body, so driving
 * and resetting go through vehicle() first.
 */
#include "kits/vehicle/CarController.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "kits/vehicle/SteeringAid.h"
#include "kits/vehicle/VehicleAction.h"

#include <algorithm>
#include <cmath>

namespace kits {

using engine::Vec3;
namespace bullet = engine::bullet;

namespace {

// Radians in one degree: multiply to get radians, divide to get degrees.
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kStandstill = 0.5f; // m/s under which the car stands: back reverses, off holds
constexpr float kResetDrop = 0.4f;  // metres above the ground a reset car is set down

// Lands exactly on a target within reach, so the value does not overshoot: with a step of 3
// towards 20, 0 becomes 3 and 19 becomes 20.
float moveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + std::copysign(maxStep, target - current);
}

// Full force at rest, fading to none at the limit, so the car settles at its top speed.
float pull(float speed, float limit) {
    // Moving against the wanted direction gives a negative speed, which clamps to 0 and so to full
    // force. At half the limit the result is 1 - 0.25 = 0.75. The limit is a divisor and must be
    // above 0.
    const float r = std::clamp(speed / limit, 0.0f, 1.0f);
    return 1.0f - r * r;
}

// The share of the engine's force the tyres can put down on the ground under the wheels: all
// of it up to `grip` degrees of slope, none from `none` on.
float traction(const btRaycastVehicle& car, float grip, float none) {
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < car.getNumWheels(); ++i) {
        const auto& contact = car.getWheelInfo(i).m_raycastInfo;
        if (contact.m_isInContact) normal += contact.m_contactNormalWS;
    }
    // With no wheel on the ground there is no normal to measure, and the full share is returned.
    if (normal.length2() < 1e-6f) return 1;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    const float slope = std::acos(std::clamp(float(normal.normalized().y()), -1.0f, 1.0f));
    // Keeps the divisor below above 0 when the two angles are equal or swapped; the fade then
    // becomes a sharp cut at `grip`.
    none = std::max(none, grip + 1e-3f);
    // With `grip` 30 and `none` 40, a slope of 35 degrees gives 0.5.
    return std::clamp((none - slope / kDegrees) / (none - grip), 0.0f, 1.0f);
}

} // namespace

VehicleAction* CarController::vehicle() {
    auto& physics = world().system<engine::Physics>();
    auto* body = object().get<engine::RigidBody>();
    engine::Collider* collider = body && body->enabled() ? body->bodyCollider() : nullptr;
    // A chassis enabled since the last step enters now.
    if (collider && collider->isActiveAndEnabled() && !collider->inWorld())
        physics.syncTransforms();
    // Only a dynamic body in the physics world can carry the vehicle; otherwise the old link is
    // dropped, and a later call builds anew once the body is back.
    if (!collider || !collider->inWorld() || collider->motion() != engine::Motion::Dynamic) {
        if (link_.action) onDisable();
        return nullptr;
    }
    // A changed id or a body no longer in the world means the old vehicle is not on this chassis.
    if (!link_.action || collider->bodyId() != link_.chassis ||
        !physics.bodies().contains(link_.chassis))
        build(collider->bodyId());
    return link_.action;
}

void CarController::build(engine::BodyId chassis) {
    // The old vehicle is detached first, because the link is overwritten below.
    onDisable();
    auto& bodies = world().system<engine::Physics>().bodies();
    auto* collider = object().get<engine::RigidBody>()->bodyCollider();
    // Bullet's body sits at the collider's centre: the wheels are placed from there.
    const Vec3 centre = collider->center * engine::hierarchyScale(object());
    auto at = [&](float x, float z) { return bullet::toBt(Vec3(x, suspensionHeight, z) - centre); };
    // The order is front pair, then rear pair, with the -x side first in each; `wheels` must be
    // listed the same way, as poseWheels matches them by index.
    const WheelLayout layout[kWheels] = {{at(-halfTrack, frontAxle), true},
                                         {at(halfTrack, frontAxle), true},
                                         {at(-halfTrack, rearAxle), false},
                                         {at(halfTrack, rearAxle), false}};
    VehicleTuning tuning;
    tuning.wheelRadius = wheelRadius;
    tuning.suspensionRestLength = suspensionRestLength;
    tuning.suspensionStiffness = suspensionStiffness;
    tuning.tyreGrip = tyreGrip;
    tuning.rollInfluence = rollInfluence;
    auto made = std::make_unique<VehicleAction>(bodies.bulletWorld(), bodies.bulletBody(chassis),
                                                tuning, layout, kWheels);
    // Ownership passes on with the move; link_ keeps a plain pointer for later calls.
    link_.action = static_cast<VehicleAction*>(&bodies.attachAction(chassis, std::move(made)));
    link_.chassis = chassis;
}

void CarController::onDisable() {
    if (!link_.action) return;
    // The body may have gone first (its collider disabled), taking the vehicle with it.
    auto* physics = world().findSystem<engine::Physics>();
    if (physics && physics->bodies().contains(link_.chassis))
        physics->bodies().detachAction(link_.chassis, *link_.action);
    // Cleared even when the body has already gone, so that no dangling pointer stays behind.
    link_.reset();
}

void CarController::start() {
    // Full brakes hold the car until the first throttle, so it does not roll off a slope at the
    // start.
    parked_ = true;
    if (wheels.size() != kWheels && !wheels.empty())
        engine::log::warning("CarController on '" + object().path() + "' poses " +
                             std::to_string(kWheels) + " wheels, and has " +
                             std::to_string(wheels.size()));
    if (!vehicle())
        engine::log::error("CarController on '" + object().path() +
                           "' needs a simulated RigidBody with a solid collider");
}

void CarController::update() {
    VehicleAction* action = vehicle();
    if (!action) return;
    const engine::Input& input = world().system<engine::Input>();
    // The handbrake shuts out the reset key as well as the pedals, and the wheels ease back to
    // straight.
    if (handbrake) {
        drive(*action, 0, 0);
    } else {
        if (input.keyDown(resetKey)) ResetCar();
        float steer = std::clamp(input.axis("Horizontal"), -1.0f, 1.0f);
        // Any steering by the player drops the target for good, not just for this frame.
        if (steer != 0) steerTarget_ = nullptr;
        if (steer == 0 && steerTarget_) steer = aidedSteer(object(), *steerTarget_);
        drive(*action, std::clamp(input.axis("Vertical"), -1.0f, 1.0f), steer);
    }
    poseWheels(*action);
}

void CarController::drive(VehicleAction& action, float throttle, float steer) {
    btRaycastVehicle& car = action.vehicle();
    speed = car.getCurrentSpeedKmHour() / 3.6f;
    float engineForce = 0;
    float brakeForce = 0;
    if (throttle != 0) parked_ = false;
    // Throttle against the motion brakes first: at 5 m/s, full back brakes until the speed is down
    // to 0.5 m/s, and only then does the engine reverse.
    if (throttle > 0 && speed < -kStandstill) {
        brakeForce = maxBrakeForce * throttle;
    } else if (throttle < 0 && speed > kStandstill) {
        brakeForce = maxBrakeForce * -throttle;
    } else if (throttle > 0) {
        engineForce =
            maxEngineForce * throttle * pull(speed, topSpeed) * traction(car, gripSlope, maxSlope);
    } else if (throttle < 0) {
        // The throttle is negative here and so is the force; the speed is negated so that pull
        // sees reversing as positive.
        engineForce = maxEngineForce * throttle * pull(-speed, reverseSpeed) *
                      traction(car, gripSlope, maxSlope);
    } else {
        // Let go at a crawl, the car stays put, on a slope too.
        brakeForce =
            handbrake || parked_ || std::abs(speed) < kStandstill ? maxBrakeForce : coastBrakeForce;
    }

    const float atSpeed = std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f);
    // The steering limit shrinks with speed: with 30 degrees at rest and 10 at top speed, half the
    // top speed allows 20.
    const float reach = maxSteerAngle + (topSpeedSteerAngle - maxSteerAngle) * atSpeed;
    // `steering` is in degrees and moves by at most steerSpeed degrees a second, so a sudden key
    // press does not snap the wheels over.
    steering = moveTowards(steering, steer * reach, steerSpeed * world().deltaTime());
    action.drive(engineForce, brakeForce, steering * kDegrees);
    wheelsOnGround = 0;
    for (int i = 0; i < car.getNumWheels(); ++i)
        wheelsOnGround += car.getWheelInfo(i).m_raycastInfo.m_isInContact;
}

void CarController::poseWheels(VehicleAction& action) {
    btRaycastVehicle& car = action.vehicle();
    // Bounded by both counts, so a list of the wrong length poses what it can.
    for (int i = 0; i < kWheels && i < int(wheels.size()); ++i) {
        if (!wheels[std::size_t(i)]) continue;
        // Bullet refreshes a wheel's world transform only on request; false takes the chassis pose
        // from the body itself, not the interpolated one.
        car.updateWheelTransform(i, false);
        const btTransform& pose = car.getWheelTransformWS(i);
        engine::SceneObject& wheel = *wheels[std::size_t(i)];
        wheel.setPosition(bullet::toGlm(pose.getOrigin()));
        wheel.setRotation(bullet::toGlm(pose.getRotation()));
    }
}

bool CarController::upsideDown() const {
    return object().up().y < 0;
}

void CarController::SteerToward(engine::SceneObject* target) {
    steerTarget_ = target;
}

void CarController::ResetCar() {
    steerTarget_ = nullptr;
    VehicleAction* action = vehicle();
    if (!action) return;
    // On its nose the car's roof faces the way it was going.
    Vec3 heading = object().forward();
    // Within about 2.6 degrees of vertical, the forward direction has almost no level part left to
    // take a yaw from.
    if (std::abs(heading.y) > 0.999f) heading = object().up();
    heading.y = 0;
    // Yaw is measured from +z towards +x, so a heading along +x gives 90 degrees.
    const float yaw = std::atan2(heading.x, heading.z) / kDegrees;
    Vec3 position = object().position();
    const auto ground = action->cast(bullet::toBt(position + Vec3(0, 50, 0)),
                                     bullet::toBt(position - Vec3(0, 200, 0)));
    // The ray starts 50 m up, so a car that sank below the ground still finds it; with no hit the
    // car keeps its height.
    if (ground) position.y = ground->point.y();
    object().setPosition(position + Vec3(0, kResetDrop, 0));
    object().setRotation(engine::fromEuler({0, yaw, 0}));
    auto& physics = world().system<engine::Physics>();
    // Moves the simulated body to the new pose now, before its speeds are cleared; otherwise the
    // car would carry its old motion on from the new place.
    physics.syncTransforms();
    physics.bodies().setLinearVelocity(link_.chassis, Vec3(0));
    physics.bodies().setAngularVelocity(link_.chassis, Vec3(0));
    parked_ = true;
    // Springs still compressed from before the reset could otherwise kick the car as it is set
    // down.
    action->vehicle().resetSuspension();
    steering = 0;
    speed = 0;
}

// The static exists to run this registration at start-up. The strings are the names data uses for
// the fields, so renaming one breaks what refers to it.
static const bool carControllerRegistered =
    engine::reflect<CarController>("CarController")
        .field("maxEngineForce", &CarController::maxEngineForce)
        .field("maxBrakeForce", &CarController::maxBrakeForce)
        .field("coastBrakeForce", &CarController::coastBrakeForce)
        .field("topSpeed", &CarController::topSpeed)
        .field("reverseSpeed", &CarController::reverseSpeed)
        .field("gripSlope", &CarController::gripSlope)
        .field("maxSlope", &CarController::maxSlope)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("topSpeedSteerAngle", &CarController::topSpeedSteerAngle)
        .field("steerSpeed", &CarController::steerSpeed)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("halfTrack", &CarController::halfTrack)
        .field("frontAxle", &CarController::frontAxle)
        .field("rearAxle", &CarController::rearAxle)
        .field("suspensionHeight", &CarController::suspensionHeight)
        .field("suspensionRestLength", &CarController::suspensionRestLength)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .field("tyreGrip", &CarController::tyreGrip)
        .field("rollInfluence", &CarController::rollInfluence)
        .field("wheels", &CarController::wheels)
        .field("resetKey", &CarController::resetKey)
        .field("speed", &CarController::speed)
        .field("steering", &CarController::steering)
        .field("wheelsOnGround", &CarController::wheelsOnGround)
        .op("ResetCar", &CarController::ResetCar)
        .op("SteerToward", &CarController::SteerToward)
        .done();

} // namespace kits
