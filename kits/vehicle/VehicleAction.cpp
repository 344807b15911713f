/*
 * Feeds stored controls to a Bullet raycast vehicle. drive only records the engine, brake and
 * steering values; updateAction spreads them over the wheels at each physics step, so one call to
 * drive keeps acting until the next. The wheels' rays and cast both filter through SolidRay.
 */
#include "kits/vehicle/VehicleAction.h"

namespace kits {

namespace {

btRaycastVehicle::btVehicleTuning bulletTuning(const VehicleTuning& t) {
    btRaycastVehicle::btVehicleTuning out;
    out.m_suspensionStiffness = t.suspensionStiffness;
    out.m_suspensionCompression = t.dampingCompression;
    out.m_suspensionDamping = t.dampingRelaxation;
    // Bullet takes the travel in centimetres: 0.3 m becomes 30.
    out.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100;
    out.m_frictionSlip = t.tyreGrip;
    out.m_maxSuspensionForce = t.maxSuspensionForce;
    return out;
}

// Skips the chassis and every body that does not push back (triggers).
struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject& skip)
        : ClosestRayResultCallback(from, to), skip(skip) {}
    // The base test still runs last, so the ray's collision group and mask keep their effect.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &skip && object->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& skip;
};

} // namespace

void* VehicleAction::Raycaster::castRay(const btVector3& from, const btVector3& to,
                                        btVehicleRaycasterResult& result) {
    SolidRay ray(from, to, chassis);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    // Only the closest hit is looked at: if it is not a rigid body the wheel finds no ground, even
    // with a rigid body further along the ray.
    if (!body) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

// vehicle_ keeps a pointer to raycaster_, so raycaster_ has to stay declared before it. The world
// and the chassis are held by reference and must outlive this object.
VehicleAction::VehicleAction(btCollisionWorld& world, btRigidBody& chassis,
                             const VehicleTuning& tuning, const WheelLayout* wheels, int wheelCount)
    : raycaster_(world, chassis), vehicle_(bulletTuning(tuning), &chassis, &raycaster_) {
    // x right, y up, z forward: the engine's own axes.
    vehicle_.setCoordinateSystem(0, 1, 2);
    const btRaycastVehicle::btVehicleTuning bullet = bulletTuning(tuning);
    for (int i = 0; i < wheelCount; ++i) {
        btWheelInfo& wheel = vehicle_.addWheel(wheels[i].connection, btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), tuning.suspensionRestLength,
                                               tuning.wheelRadius, bullet, wheels[i].front);
        // The tuning passed to addWheel has no roll influence, so it is set on the wheel
        // afterwards.
        wheel.m_rollInfluence = tuning.rollInfluence;
    }
    // A parked car must still answer the pedals at once.
    chassis.setActivationState(DISABLE_DEACTIVATION);
}

void VehicleAction::drive(float engineForce, float brakeForce, float steer) {
    engineForce_ = engineForce;
    brakeForce_ = brakeForce;
    steer_ = steer;
}

std::optional<RayHit> VehicleAction::cast(const btVector3& from, const btVector3& to) const {
    SolidRay ray(from, to, raycaster_.chassis);
    raycaster_.world.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    return RayHit{ray.m_hitPointWorld, ray.m_hitNormalWorld.normalized()};
}

void VehicleAction::updateAction(btCollisionWorld* world, btScalar step) {
    const int wheels = vehicle_.getNumWheels();
    for (int i = 0; i < wheels; ++i) {
        // With four wheels, an engine force of 4000 gives each 1000. A brake force of 6000 at a
        // step of 1/60 s gives each 1500 / 60 = 25 newton seconds. Without wheels the loop never
        // divides.
        vehicle_.applyEngineForce(engineForce_ / float(wheels), i);
        // Bullet holds a wheel with at most this impulse per sub-step.
        vehicle_.setBrake(brakeForce_ / float(wheels) * step, i);
        if (vehicle_.getWheelInfo(i).m_bIsFrontWheel) vehicle_.setSteeringValue(steer_, i);
    }
    // Comes after the loop, since this call is what turns the wheel settings into forces on the
    // chassis.
    vehicle_.updateAction(world, step);
}

} // namespace kits
