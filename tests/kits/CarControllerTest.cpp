/*
 * Puts a car on simulated ground, feeds it pedal and steering axes frame by frame, and judges it
 * by its speed, its pose and the wheels that touch the ground. CarFixture builds the car and its
 * drive() sets both axes before each step, so the tests read the controller's state as the last
 * frame left it. Many tests first let the car drop onto its springs, so that settling is not
 * mistaken for driving. Physical results are mostly held to ranges, wide enough for the simulation
 * yet narrow enough to catch a wrong behaviour.
 */
#include "engine/physics/Physics.h"
#include "kits/vehicle/Speedometer.h"
#include "tests/engine/physics/ContactLog.h"
#include "tests/kits/CarFixture.h"

#include <cmath>

namespace kits {
namespace {

using engine::Vec3;

// Turns degrees into radians for std::sin: 45 becomes about 0.785.
constexpr float kDeg = 3.14159265f / 180.0f;

TEST_F(CarFixture, SettlesOnItsSuspensionWithEveryWheelOnTheGround) {
    w.runFor(2);
    EXPECT_EQ(controller->wheelsOnGround, 4);
    EXPECT_NEAR(car.position().y, 0, 0.12) << "origin at ground level under the car";
    EXPECT_GT(car.up().y, 0.999f);
    EXPECT_NEAR(controller->speed, 0, 0.05);
    // Wheels hang under the body at their radius above the ground, axles across the car.
    for (const auto& wheel : controller->wheels) {
        // A wheel's origin is its hub, so a hub one radius up means that the tyre just touches the
        // ground at height 0.
        EXPECT_NEAR(wheel->position().y, controller->wheelRadius, 0.06) << wheel->name();
        EXPECT_NEAR(std::abs(wheel->right().x), 1, 1e-3) << wheel->name();
    }
    // The order of the wheels list carries meaning: the fixture adds front left, front right, rear
    // left, rear right, so index 0 has to end up at negative x and positive z.
    EXPECT_LT(controller->wheels[0]->localPosition().x, 0) << "front left is on the left";
    EXPECT_GT(controller->wheels[0]->localPosition().z, 0) << "front left is at the front";
}

TEST_F(CarFixture, FullThrottleForFiveSecondsCoversAPlausibleDistanceUpright) {
    // The car settles for a second before the start is noted, so the distance holds the drive
    // alone.
    w.runFor(1);
    const Vec3 from = car.position();
    drive(1, 0, 5);
    const Vec3 moved = car.position() - from;
    EXPECT_GT(moved.z, 35) << "a 4x4 pulls away briskly";
    EXPECT_LT(moved.z, controller->topSpeed * 5) << "never beyond its top speed";
    EXPECT_NEAR(moved.x, 0, 0.5) << "runs straight with the wheel centred";
    EXPECT_GT(controller->speed, 12);
    EXPECT_LE(controller->speed, controller->topSpeed);
    EXPECT_GT(car.up().y, 0.98f);
    EXPECT_EQ(controller->wheelsOnGround, 4);
    // The wheels roll with the car: a wheel's up has left the vertical.
    EXPECT_NE(controller->wheels[2]->up(), engine::kUp);
}

// Right (1) and left (-1) lock.
class CarSteering : public CarFixture, public ::testing::WithParamInterface<float> {};

TEST_P(CarSteering, FullSteeringTurnsTheCarTheWayTheAxisPoints) {
    const float side = GetParam();
    w.runFor(0.5);
    drive(0.6f, side, 2);
    // Multiplying by side folds both cases into one check: a left lock that ends at -60 degrees
    // gives 60. heading() wraps at 180, so a car that spun on to 200 would read -160 and fail.
    EXPECT_GT(heading() * side, 45) << "turned well round";
    EXPECT_LT(heading() * side, 180);
    EXPECT_GT(car.position().x * side, 3) << "and drove off to that side";
    EXPECT_GT(car.up().y, 0.95f) << "without rolling over";
}
INSTANTIATE_TEST_SUITE_P(BothWays, CarSteering, ::testing::Values(1.0f, -1.0f));

TEST_F(CarFixture, TheSpeedometerShowsWholeKilometresPerHour) {
    auto& text = w->create("Readout").add<engine::Text>();
    auto& meter = w->create("Meter").add<Speedometer>();
    meter.car = engine::Ref<CarController>(controller);
    meter.label = engine::Ref<engine::Text>(&text);
    w.runFor(0.5);
    EXPECT_EQ(text.text(), "0 km/h");
    drive(1, 0, 3);
    // Metres per second times 3.6, rounded to the nearest whole number: 10.14 m/s is 36.504 and
    // shows as 37. The exact match also demands that the label was written from the speed of the
    // last frame.
    EXPECT_EQ(text.text(), std::to_string(std::lround(controller->speed * 3.6f)) + " km/h");
    EXPECT_GT(controller->speed * 3.6f, 30);
}

TEST_F(CarFixture, SteeringEasesInAndLessensAtSpeed) {
    w.runFor(0.5);
    drive(0, 1, 1.0 / 60);
    EXPECT_GT(controller->steering, 0);
    EXPECT_LT(controller->steering, controller->maxSteerAngle / 4) << "one frame turns a little";
    drive(0, 1, 1);
    EXPECT_NEAR(controller->steering, controller->maxSteerAngle, 0.5);
    drive(0, 0, 1);
    EXPECT_NEAR(controller->steering, 0, 1e-4) << "back to centre once let go";
    drive(1, 0, 6);
    // The throttle stays down while steering, so the car is still fast when the angle is read. The
    // same full axis that reached maxSteerAngle at a standstill now gives less than 70 % of it.
    drive(1, 1, 1);
    EXPECT_LT(controller->steering, controller->maxSteerAngle * 0.7f);
}

TEST_F(CarFixture, BrakingStopsTheCarThenTheSamePedalReverses) {
    w.runFor(0.5);
    drive(1, 0, 3);
    ASSERT_GT(controller->speed, 10);
    const float brakingFrom = car.position().z;
    int frames = 0;
    auto& input = w->system<engine::Input>();
    // Steps by hand instead of calling drive(), to stop at the first frame below 0.1 m/s. The cap
    // of 600 frames ends the loop for a car that never stops, and the check on 180 frames then
    // reports it.
    while (controller->speed > 0.1f && frames < 600) {
        input.setAxis("Vertical", -1);
        w.step();
        ++frames;
    }
    EXPECT_LT(frames, 3 * 60) << "stopped within three seconds";
    EXPECT_LT(car.position().z - brakingFrom, 30);
    drive(-1, 0, 3);
    EXPECT_LT(controller->speed, -2) << "held after the stop it reverses";
    EXPECT_GE(controller->speed, -controller->reverseSpeed);
}

TEST_F(CarFixture, LetGoOnASlopeTheCarStaysPut) {
    ground.setRotation(engine::fromEuler({-8, 0, 0})); // the ground rises ahead: 14 % grade
    car.setRotation(engine::fromEuler({-8, 0, 0}));
    car.setPosition({0, 0.3f, 0});
    w.runFor(2);
    const Vec3 parked = car.position();
    w.runFor(3);
    // Coasting it would roll metres back down; the held brakes let it creep by centimetres.
    EXPECT_LT(glm::length(car.position() - parked), 0.2f);
    EXPECT_EQ(controller->wheelsOnGround, 4);
}

TEST_F(CarFixture, FullThrottleClimbsAGentleSlopeButNotASteepOne) {
    // On steep ground the tyres lose their bite: a car rushing at it at full throttle gets no
    // farther up than its own momentum carries it, then rolls back.
    struct Case {
        float degrees;
        float runUp; // metres per second uphill as the car meets the slope
    };
    for (const Case c : {Case{10, 0}, Case{45, 10}, Case{60, 10}}) {
        SCOPED_TRACE(c.degrees);
        const engine::Quat slope = engine::fromEuler({-c.degrees, 0, 0});
        ground.setRotation(slope);
        car.setRotation(slope);
        // Rotating the offset sets the car 0.3 m off the surface along the slope's normal. A plain
        // vertical offset would leave a smaller gap the steeper the ground.
        car.setPosition(slope * Vec3(0, 0.3f, 0));
        w.step();
        const Vec3 uphill = car.forward();
        const Vec3 from = car.position();
        car.get<engine::RigidBody>()->setVelocity(uphill * c.runUp);
        float highest = 0;
        // Driven one frame at a time for 240 frames, so the highest point is caught even though
        // the car may have rolled back well below it by the end.
        for (int i = 0; i < 4 * 60; ++i) {
            drive(1, 0, 1.0 / 60);
            highest = std::max(highest, glm::dot(car.position() - from, uphill));
        }
        const float climbed = glm::dot(car.position() - from, uphill);
        if (c.runUp == 0) {
            EXPECT_GT(climbed, 8.0f) << "climbs a gentle slope from rest";
        } else {
            // The height of a free roll, measured along the slope, is v² / (2 g sin a). At 10 m/s
            // that is 100 / 13.87, about 7.2 m, on 45 degrees and about 5.9 m on 60. Half a metre
            // of slack is added in the check.
            const float coasting = c.runUp * c.runUp / (2 * 9.81f * std::sin(c.degrees * kDeg));
            EXPECT_LT(highest, coasting + 0.5f) << "no farther than its momentum carries it";
            EXPECT_LT(controller->speed, 0.0f) << "rolling back";
        }
        // The cases share one world and one car, so each ends with the pedals released and a reset
        // before the next slope is set up.
        drive(0, 0, 0.1);
        controller->ResetCar();
    }
}

TEST_F(CarFixture, SetDownOnASlopeTheCarWaitsForThePedals) {
    // Set down level on the slope's ground line, as a course places its car: it lands rear
    // wheels first and pitches forward onto its springs.
    ground.setRotation(engine::fromEuler({-8, 0, 0}));
    w.runFor(5);
    // The fixture's car starts at the origin, so its position is also its displacement. Height is
    // left out below, because the drop onto the springs changes it.
    const Vec3 moved = car.position();
    EXPECT_LT(glm::length(Vec3(moved.x, 0, moved.z)), 0.3f);

    // Once driven, letting go coasts as before.
    drive(1, 0, 2);
    drive(0, 0, 0.5);
    EXPECT_GT(controller->speed, 2.0f);
}

TEST_F(CarFixture, TheHandbrakeHoldsTheCarWhateverThePedalsSay) {
    w.runFor(0.5);
    drive(1, 0, 3);
    controller->handbrake = true;
    drive(1, 1, 3);
    EXPECT_NEAR(controller->speed, 0, 0.1);
    // The steering axis was held at full during those three seconds, yet the handbrake brings the
    // wheels back to centre as well.
    EXPECT_NEAR(controller->steering, 0, 1e-4);
    const Vec3 held = car.position();
    drive(1, 0, 1);
    EXPECT_LT(glm::length(car.position() - held), 0.05f);
    controller->handbrake = false;
    drive(1, 0, 1);
    EXPECT_GT(controller->speed, 2);
}

TEST_F(CarFixture, ACarOnItsRoofIsRightedByTheReset) {
    car.setPosition({3, 2.5f, 4});
    // Yaw 40 with a roll of 180: the roll turns about the forward axis and leaves its direction
    // alone, so heading() still reads 40 on the roof and can be compared after the reset.
    car.setEuler({0, 40, 180});
    w.runFor(3);
    ASSERT_TRUE(controller->upsideDown());
    EXPECT_EQ(controller->wheelsOnGround, 0);

    controller->ResetCar();
    w.runFor(1.5);
    EXPECT_FALSE(controller->upsideDown());
    EXPECT_GT(car.up().y, 0.999f);
    EXPECT_EQ(controller->wheelsOnGround, 4);
    EXPECT_NEAR(car.position().x, 3, 0.5) << "righted where it lay";
    EXPECT_NEAR(heading(), 40, 2) << "facing the heading it had on its roof";
    drive(1, 0, 1);
    EXPECT_GT(controller->speed, 2) << "and drivable again";
}

TEST_F(CarFixture, TheResetKeyRightsTheCar) {
    car.setEuler({0, 0, 170});
    car.setPosition({0, 2, 0});
    w.runFor(2);
    ASSERT_TRUE(controller->upsideDown());
    // The key has to be down during a step for the controller to see it; released before the step,
    // this would test a tap instead. ResetCar is not called here, so the controller must answer
    // the key itself.
    w->system<engine::Input>().feedKey(engine::Key::R, true);
    w.step();
    w->system<engine::Input>().feedKey(engine::Key::R, false);
    w.runFor(1);
    EXPECT_FALSE(controller->upsideDown());
}

TEST_F(CarFixture, TheWheelsRollThroughTriggersAsIfTheyWereNotThere) {
    // A thin trigger over the road, just under where the springs start: a ray that stopped at
    // it would lift the car on its wheels' reach.
    auto& gate = w->create("Gate");
    // The box reaches from z = 2 to 22 and from y = 0.25 to 0.35, so a car beyond z = 5 is over
    // it. Wheels resting on it would raise the car by about 0.35 m, well past the 0.12 allowed.
    gate.setPosition({0, 0.3f, 12});
    auto& zone = gate.add<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {6, 0.1f, 20};
    w.runFor(0.5);
    drive(0.4f, 0, 3);
    ASSERT_GT(car.position().z, 5) << "over the trigger";
    EXPECT_NEAR(car.position().y, 0, 0.12);
}

TEST_F(CarFixture, ItsCollisionsReachTheBehavioursOnItsObject) {
    auto& log = car.add<engine::ContactLog>();
    auto& wall = w->create("Wall");
    // The wall's near face is at z = 14.5 and the chassis reaches 2.05 m ahead of the car's
    // origin, so they meet with the car near z = 12.45, after a run long enough to gather speed.
    wall.setPosition({0, 1, 15});
    wall.add<engine::BoxCollider>().size = {8, 2, 1};
    w.runFor(0.5);
    drive(1, 0, 4);
    ASSERT_FALSE(log.collisions.empty());
    EXPECT_EQ(log.lines.front(), "hit Wall") << "the ground under the wheels is never touched";
    EXPECT_GT(log.collisions.front().relativeVelocity.z, 5) << "met at speed";
}

TEST_F(CarFixture, TheCarRebuildsItsVehicleWhenItsChassisComesBack) {
    w.runFor(0.5);
    car.get<engine::BoxCollider>()->setEnabled(false);
    w.runFor(0.2); // the vehicle went with its chassis body: nothing may touch it now
    car.get<engine::BoxCollider>()->setEnabled(true);
    w.runFor(0.5);
    drive(1, 0, 1);
    EXPECT_GT(controller->speed, 3);
    EXPECT_EQ(controller->wheelsOnGround, 4);

    // The second way to lose the vehicle: the whole object goes inactive, not just its collider,
    // and the wheels must find the ground again afterwards.
    car.setActive(false);
    w.step();
    car.setActive(true);
    w.runFor(0.5);
    EXPECT_EQ(controller->wheelsOnGround, 4);
}

TEST_F(CarFixture, ACopyOfTheCarDrivesOnItsOwnVehicle) {
    w.runFor(0.5);
    engine::SceneObject& copy = w->instantiate(car, Vec3(10, 0.3f, 0));
    auto* other = copy.get<CarController>();
    w.runFor(0.5);
    // Both controllers read the same axes, so one call drives the two cars side by side. If the
    // copy still shared the first car's vehicle or wheels, it could not gather speed along its own
    // line at x = 10.
    drive(1, 0, 2);
    EXPECT_GT(controller->speed, 5);
    EXPECT_GT(other->speed, 5);
    EXPECT_NEAR(copy.position().x, 10, 0.5);
    // The copy's wheels are its own children.
    EXPECT_TRUE(other->wheels[0]->isDescendantOf(copy));
}

} // namespace
} // namespace kits
