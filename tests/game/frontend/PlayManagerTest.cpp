/*
 * Checks how PlayManager switches between an on-foot and a vehicle view, and how it keeps the two
 * sides in the same place. The fixture hands the component plain objects for every reference the
 * tests need. Each test then calls FPSOn or moves an object, steps the world, and reads active
 * flags and transforms afterwards. The step matters, because the results are looked for only once
 * a frame has run.
 */
#include "game/frontend/PlayManager.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Plain objects stand in for the on-foot player (three parts, the third its body), the car,
// the car's camera and the two interfaces.
class PlayManagerTest : public ::testing::Test {
protected:
    // The world must stay the first member: the references below are initialised from it in
    // declaration order.
    testing_support::TestWorld w;
    SceneObject& hands = w->create("Hands");
    SceneObject& weapon = w->create("Weapon");
    SceneObject& body = w->create("Body");
    SceneObject& car = w->create("Car");
    SceneObject& carCam = w->create("CarCam");
    SceneObject& carHud = w->create("CarHud");
    SceneObject& footHud = w->create("FootHud");
    PlayManager& views = w->create("PlayManager").add<PlayManager>();

    void SetUp() override {
        body.setTag("Player");
        car.setTag("Player");
        for (SceneObject* o : {&hands, &weapon, &body})
            views.players.emplace_back(o);
        views.vehicle = engine::Ref<SceneObject>(&car);
        views.vehicleCam = engine::Ref<SceneObject>(&carCam);
        views.vehicleCanvess = engine::Ref<SceneObject>(&carHud);
        views.FPSCanves = engine::Ref<SceneObject>(&footHud);
    }
    // onFoot and driving each require all seven objects to be in the right state, so they are not
    // simply opposites. A half-finished switch makes both false and fails the test.
    bool onFoot() const {
        return hands.activeSelf() && weapon.activeSelf() && body.activeSelf() &&
               footHud.activeSelf() && !car.activeSelf() && !carCam.activeSelf() &&
               !carHud.activeSelf();
    }
    bool driving() const {
        return !hands.activeSelf() && !weapon.activeSelf() && !body.activeSelf() &&
               !footHud.activeSelf() && car.activeSelf() && carCam.activeSelf() &&
               carHud.activeSelf();
    }
};

TEST_F(PlayManagerTest, AnyValueButZeroSelectsTheVehicleView) {
    w.step();
    EXPECT_TRUE(onFoot()) << "on foot at the start";
    struct Case {
        int jk;
        bool vehicle;
    };
    // The cases run on one component, so each starts from the view the last one left. Going from 2
    // to -1 checks that the vehicle view stays when it is selected again.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, true}, Case{-1, true}, Case{0, false}}) {
        views.FPSOn(c.jk);
        w.step();
        EXPECT_EQ(views.j, c.vehicle) << c.jk;
        EXPECT_EQ(driving(), c.vehicle) << c.jk;
        EXPECT_EQ(onFoot(), !c.vehicle) << c.jk;
    }
}

TEST_F(PlayManagerTest, TheHiddenSideFollowsTheShownSideEveryFrame) {
    body.setPosition({4, 0, 9});
    body.setEuler({0, 30, 0});
    w.step();
    EXPECT_EQ(car.position(), Vec3(4, 0, 9)) << "the car waits where the player is";

    // Who follows whom depends on the view: the car follows the body on foot, and the body follows
    // the car while driving.
    views.FPSOn(1);
    w.step();
    car.setPosition({60, 2, -15}); // driven away
    car.setEuler({0, 120, 0});
    w.step();
    EXPECT_EQ(body.position(), Vec3(60, 2, -15));
    EXPECT_NEAR(body.euler().y, 120, 1e-3);

    views.FPSOn(0);
    w.step();
    // The car was moved while it led, so its place has to survive the switch back. If the body had
    // kept its own old position, it would return to (4, 0, 9).
    EXPECT_EQ(body.position(), Vec3(60, 2, -15)) << "the player gets out where the car is";
    body.setPosition({70, 2, -15}); // walked on
    w.step();
    EXPECT_EQ(car.position(), Vec3(70, 2, -15));
}

} // namespace
} // namespace game
