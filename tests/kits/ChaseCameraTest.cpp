#include "kits/vehicle/ChaseCamera.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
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
    bank.setPosition({0, 1.5f, -8});
    bank.add<engine::BoxCollider>().size = {20, 3, 6};
    engine::SceneObject& roof = w->create("Roof");
    roof.setPosition({0, 7, -8});
    roof.add<engine::BoxCollider>().size = {4, 1, 4};
    chase->groundLayer = 8;
    w.runFor(0.5);
    EXPECT_NEAR(eye.position().y, 3 + chase->groundClearance, 0.05) << "over the bank";
    EXPECT_GT(aim(), 0.97f);
    // Off the ground's layer the bank is an obstacle: the camera stays short of its face.
    chase->groundLayer = -1;
    w.runFor(3);
    EXPECT_LT(behind(), 5) << "in front of the bank's face, not inside it";
    EXPECT_GT(behind(), 3.0f);
}

TEST_F(ChaseCameraTest, PullsInShortOfATrunkAndSeesThroughTriggersAndTheCar) {
    // A trunk 4 m behind the car, a trigger volume nearer, and a bumper on a child of the car,
    // all on the sight line to the camera's place 7 m back. The trunk stands on the ground's
    // layer, as the trees of a field do.
    chase->groundLayer = 0;
    engine::SceneObject& trunk = w->create("Trunk");
    trunk.setPosition({0, 2, -4});
    auto& bark = trunk.add<engine::CapsuleCollider>();
    bark.radius = 0.4f;
    bark.height = 6;
    engine::SceneObject& zone = w->create("Zone");
    zone.setPosition({0, 1.5f, -2});
    auto& volume = zone.add<engine::BoxCollider>();
    volume.size = {4, 4, 1};
    volume.isTrigger = true;
    engine::SceneObject& bumper = w->create("Bumper", &car);
    bumper.setPosition({0, 1.3f, -2.3f});
    bumper.add<engine::BoxCollider>().size = {1.8f, 0.6f, 0.4f};

    w.runFor(0.5);
    EXPECT_GT(behind(), 2.5f) << "not stopped by the trigger or the car's own bumper";
    EXPECT_LT(behind(), 4 - bark.radius) << "in front of the trunk, not inside or past it";

    trunk.setActive(false);
    w.runFor(3);
    EXPECT_NEAR(behind(), chase->distance, 0.05) << "back at its distance once the way is clear";
}

} // namespace
} // namespace kits
