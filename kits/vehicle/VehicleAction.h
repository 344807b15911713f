#pragma once
// A btRaycastVehicle on a chassis body, run by the physics world in every sub-step (it is
// attached to the chassis body, which owns it). The wheels' rays see solid bodies only: never
// the chassis itself, never a trigger such as a checkpoint gate.
#include <btBulletDynamicsCommon.h>

#include <optional>

namespace kits {

struct WheelLayout {
    btVector3 connection; // where the suspension meets the chassis, in the body's frame
    bool front = false;   // steers
};

struct VehicleTuning {
    float wheelRadius = 0.4f;
    float suspensionRestLength = 0.4f;
    float maxSuspensionTravel = 0.3f; // metres
    float suspensionStiffness = 30;   // per kilogram of chassis
    float dampingCompression = 4.4f;
    float dampingRelaxation = 2.3f;
    float tyreGrip = 1.2f; // friction slip: the grip over the load on the wheel
    float rollInfluence = 0.1f;
    float maxSuspensionForce = 50000; // newtons per wheel
};

struct RayHit {
    btVector3 point;
    btVector3 normal;
};

class VehicleAction final : public btActionInterface {
public:
    VehicleAction(btCollisionWorld& world, btRigidBody& chassis, const VehicleTuning& tuning,
                  const WheelLayout* wheels, int wheelCount);

    btRaycastVehicle& vehicle() { return vehicle_; }
    // Applied at every sub-step: the engine's force is shared by all wheels, the brake holds
    // each wheel with a quarter of brakeForce (newtons), the front wheels turn by steer radians.
    void drive(float engineForce, float brakeForce, float steer);
    // The nearest solid surface along the segment, the chassis left out.
    std::optional<RayHit> cast(const btVector3& from, const btVector3& to) const;

    void updateAction(btCollisionWorld* world, btScalar step) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    struct Raycaster final : btVehicleRaycaster {
        Raycaster(btCollisionWorld& world, const btCollisionObject& chassis)
            : world(world), chassis(chassis) {}
        void* castRay(const btVector3& from, const btVector3& to,
                      btVehicleRaycasterResult& result) override;
        btCollisionWorld& world;
        const btCollisionObject& chassis;
    };

    Raycaster raycaster_;
    btRaycastVehicle vehicle_;
    float engineForce_ = 0;
    float brakeForce_ = 0;
    float steer_ = 0;
};

} // namespace kits
