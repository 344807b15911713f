#pragma once
// A drivable car on Bullet's ray-cast vehicle: four wheels on springs under the chassis body
// of its object, engine force up to a top speed, brakes, steering that eases toward the wanted
// angle (less of it at speed), and a reset that rights the car where it stands.
//
// The object needs a simulated RigidBody and a solid collider (the chassis; put this component
// after them). Each frame the car reads the axes "Vertical" (throttle forward, brake and reverse
// back) and "Horizontal" (steering, right positive) of engine::Input, which the keys W/A/S/D and
// the arrows give, the HUD pedals and wheel offer and a scenario's axis step overrides; the
// reset key rights it. Its `wheels` (front left, front right, rear left, rear right) are posed
// where the suspension and the spin put them. Its collisions reach its object's behaviours as
// any collider's do.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RuntimeState.h"

#include <vector>

namespace kits {

class VehicleAction;

class CarController : public engine::Behaviour {
public:
    static constexpr int kWheels = 4;

    // Engine and brakes
    float maxEngineForce = 7000; // newtons at full throttle, shared by the four wheels
    float maxBrakeForce = 12000; // newtons at a full brake
    float coastBrakeForce = 700; // rolling resistance and engine braking off the throttle; under
                                 // a crawl the full brake holds the car
    float topSpeed = 22;         // metres per second forward
    float reverseSpeed = 7;      // metres per second backward
    // Tyres on grass and rock lose their bite on steep ground: full drive up to `gripSlope`,
    // fading to none at `maxSlope` (degrees of the ground under the wheels).
    float gripSlope = 25;
    float maxSlope = 38;
    // Steering, in degrees at the front wheels
    float maxSteerAngle = 32;     // at a standstill
    float topSpeedSteerAngle = 9; // at top speed
    float steerSpeed = 110;       // degrees per second the wheels turn toward the wanted angle
    // Wheels and suspension, in the object's frame (origin at ground level under the car)
    float wheelRadius = 0.4f;
    float halfTrack = 0.82f; // from the centre line to each wheel
    float frontAxle = 1.35f; // along +Z
    float rearAxle = -1.3f;
    float suspensionHeight = 0.72f; // where the springs meet the chassis
    float suspensionRestLength = 0.4f;
    float suspensionStiffness = 30;
    float tyreGrip = 1.2f;
    float rollInfluence = 0.1f;
    std::vector<engine::Ref<engine::SceneObject>> wheels;
    engine::Key resetKey = engine::Key::R;
    // Held, the car ignores the pedals, the wheel and the reset key, and brakes to a stop.
    bool handbrake = false;

    // Read-outs, updated every frame
    float speed = 0;    // metres per second along the car's forward, negative in reverse
    float steering = 0; // degrees at the front wheels, right positive
    int wheelsOnGround = 0;

    // Rights the car where it stands: upright, facing its heading, on the ground below it,
    // at rest.
    void ResetCar();
    // The car's up points below the horizon.
    bool upsideDown() const;
    // A driver's aid for scripts and demos: from now on, whenever the driver does not steer,
    // the wheel turns toward the target and round what stands in the way (SteeringAid). A
    // steering input, a reset or null ends it.
    void SteerToward(engine::SceneObject* target);

    void start() override;
    void update() override;
    void onDisable() override;

private:
    // The vehicle on the chassis body now in the world; null while there is none.
    VehicleAction* vehicle();
    void build(engine::BodyId chassis);
    void drive(VehicleAction& action, float throttle, float steer);
    void poseWheels(VehicleAction& action);

    struct Link {
        engine::BodyId chassis;
        VehicleAction* action = nullptr; // owned by the chassis body
    };
    engine::RuntimeState<Link> link_; // a copy of the car builds its own vehicle
    engine::Ref<engine::SceneObject> steerTarget_;
    // Set down (at the start or by a reset) the car holds its brakes until the pedals move:
    // it may land faster than a crawl, and would coast away down a slope.
    bool parked_ = true;
};

} // namespace kits
