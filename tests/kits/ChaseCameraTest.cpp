/*
 * Drives a car over flat ground with a camera chasing it and checks where the camera stands and
 * how well it points at the car. SetUp runs the car fixture's own first, so the body and wheels
 * exist before the camera takes the car as its target. The tests step the world or hold the
 * pedals, then compare the eye with the chase's own fields, so new defaults for distance or height
 * need no new numbers here.
 */
#include "kits/vehicle/ChaseCamera.h"
#include "engine/graphics/Camera.h"
#include "tests/kits/CarFixture.h"

namespace kits {
namespace {

using engine::Vec3;

class ChaseCameraTest : public CarFixture {
protected:
    engine::SceneObject& eye = w->create("ChaseCam");
    ChaseCamera* chase = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        eye.add<engine::Camera>();
        chase = &eye.add<ChaseCamera>();
        chase->target = engine::Ref<engine::SceneObject>(&car);
    }
    // How straight the camera looks at the car, 1 dead on.
    float aim() const {
        return glm::dot(eye.forward(), glm::normalize(car.position() - eye.position()));
    }
    // Projects the offset onto the car's heading: positive while the eye is behind, negative once
    // it is in front. A sideways offset adds nothing.
    float behind() const { return glm::dot(car.position() - eye.position(), car.forward()); }
};

TEST_F(ChaseCameraTest, StartsBehindAndAboveTheCarLookingAtIt) {
    w.step();
    EXPECT_NEAR(behind(), chase->distance, 0.01);
    EXPECT_NEAR(eye.position().y - car.position().y, chase->height, 0.01);
    EXPECT_GT(aim(), 0.98f);
}

TEST_F(ChaseCameraTest, FollowsSmoothlyAndSwingsRoundBehindATurningCar) {
    w.runFor(0.5);
    drive(1, 0, 0.1);
    const Vec3 before = eye.position();
    drive(1, 0, 1.0 / 60);
    EXPECT_LT(glm::length(eye.position() - before), 0.5f) << "no jump in one frame";

    drive(1, 0, 3);
    EXPECT_GT(behind(), chase->distance * 0.8f) << "lags a little behind a speeding car";
    EXPECT_LT(behind(), chase->distance * 2.5f);
    drive(0.5f, 1, 1.5);
    drive(0.5f, 0, 2);
    EXPECT_GT(behind(), chase->distance * 0.7f) << "behind the new heading";
    EXPECT_GT(aim(), 0.97f);
}

TEST_F(ChaseCameraTest, KeepsAboveTheGroundOfItsLayerAndLooksOverTheRest) {
    // A bank rising behind the car on the ground's layer, and a wall beside it on another.
    engine::SceneObject& bank = w->create("Bank");
    bank.setLayer(8);
    // Centre 2.5 and height 5 put the top at y = 5, the base of the height expected below.
    bank.setPosition({0, 2.5f, -8});
    bank.add<engine::BoxCollider>().size = {20, 5, 6};
    engine::SceneObject& roof = w->create("Roof");
    // Its top is at 7.5, above the bank, so a height taken from any layer would put the eye 2.5
    // too high.
    roof.setPosition({0, 7, -8});
    roof.add<engine::BoxCollider>().size = {4, 1, 4};
    chase->groundLayer = 8;
    w.runFor(0.5);
    EXPECT_NEAR(eye.position().y, 5 + chase->groundClearance, 0.05) << "over the bank";
    EXPECT_GT(aim(), 0.97f);
    chase->groundLayer = -1;
    w.runFor(3);
    EXPECT_NEAR(eye.position().y - car.position().y, chase->height, 0.05) << "no ground to keep";
}

} // namespace
} // namespace kits
