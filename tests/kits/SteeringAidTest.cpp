// The vehicle kit's steering aid: toward a target, round what stands in the way, and out of
// the way of a driver who steers.
#include "kits/vehicle/SteeringAid.h"
#include "engine/physics/SphereCollider.h"
#include "tests/kits/CarFixture.h"

namespace kits {
namespace {

using engine::Vec3;

class SteeringAidTest : public CarFixture {
protected:
    engine::SceneObject& target = w->create("Target");
    // Full throttle with the aid steering, as a script's axis step leaves the wheel alone.
    void driveAided(double seconds) { drive(1, 0, seconds); }
    engine::SceneObject& boulder(Vec3 at) {
        engine::SceneObject& rock = w->create("Rock");
        rock.setPosition(at);
        rock.add<engine::SphereCollider>().radius = 1;
        return rock;
    }
};

TEST_F(SteeringAidTest, TurnsTowardATargetEitherSide) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        target.setPosition({side * 40, 0, 40});
        EXPECT_GT(aidedSteer(car, target) * side, 0.9f) << "45 degrees off: full lock";
        target.setPosition({side * 2, 0, 60});
        const float slight = aidedSteer(car, target) * side;
        EXPECT_GT(slight, 0);
        EXPECT_LT(slight, 0.2f) << "a little off: a little lock";
    }
}

TEST_F(SteeringAidTest, SwervesRoundARockOnTheWayAndLooksThroughTriggers) {
    target.setPosition({0, 0, 80});
    auto& gate = w->create("Gate");
    gate.setPosition({0, 0, 8});
    auto& zone = gate.add<engine::BoxCollider>();
    zone.isTrigger = true;
    zone.size = {10, 5, 1};
    EXPECT_NEAR(aidedSteer(car, target), 0, 1e-3f) << "a gate is no obstacle";
    boulder({0.5f, 0, 20});
    EXPECT_LT(aidedSteer(car, target), -0.1f) << "round the side with more room";

    w.runFor(0.5);
    controller->SteerToward(&target);
    driveAided(5);
    EXPECT_GT(car.position().z, 40) << "drove past the rock";
    EXPECT_NEAR(car.position().x, 0, 4) << "and back toward the target";
}

TEST_F(SteeringAidTest, TheControllerFollowsItUntilTheDriverSteers) {
    target.setPosition({30, 0, 30});
    w.runFor(0.5);
    controller->SteerToward(&target);
    drive(0.6f, 0, 1);
    EXPECT_GT(controller->steering, 5) << "aided to the right";
    drive(0.6f, -1, 0.5); // the driver takes the wheel
    drive(0.6f, 0, 1);
    EXPECT_LT(std::abs(controller->steering), 1) << "the aid let go";
}

} // namespace
} // namespace kits
