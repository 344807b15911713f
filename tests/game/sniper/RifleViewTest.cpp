// Turning, zooming and the rifle model's blend between the hip and the scope.
#include "tests/game/sniper/SniperRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sniper_test {
namespace {

struct RifleView : ::testing::Test {
    TestWorld t;
    RifleRig rig{t};
    game::SniperControllerScrip& rifle = rig.rifle;
};

TEST_F(RifleView, ScopedZoomSetsTheFieldOfViewAndSlowsTheAim) {
    struct Case {
        float slider, fieldOfView, aimFactor;
    };
    // The field of view runs in a straight line from 20 to 60, so 0.19 gives 20 + 40 x 0.19 =
    // 27.6. The aim factor in these cases is the slider cut down to tenths and at least 0.1: 0.19
    // gives 0.1, while 0.2 gives 0.2.
    const Case cases[] = {
        {0.1f, 24, 0.1f},     {0.5f, 40, 0.5f}, {0, 20, 0.1f},
        {0.19f, 27.6f, 0.1f}, {0.2f, 28, 0.2f}, {1, 60, 1},
    };
    rig.restAtScope();
    for (const Case& c : cases) {
        // Looking adds to the angles, so they go back to zero before each case; otherwise the
        // turns of earlier cases would add up.
        rifle.rotationX = rifle.rotationY = 0;
        rig.zoom.value = c.slider;
        rig.look(10, -5);
        t.step();
        EXPECT_NEAR(rig.camera.fieldOfView, c.fieldOfView, 1e-4f) << c.slider;
        EXPECT_NEAR(rifle.rotationY, 10 * c.aimFactor, 1e-5f) << c.slider;
        EXPECT_NEAR(rifle.rotationX, 5 * c.aimFactor, 1e-5f) << "Mouse Y is subtracted";
    }
    EXPECT_TRUE(rig.scopePanel.activeSelf());
    EXPECT_FALSE(rig.hands.activeSelf());
    EXPECT_FALSE(rig.crossHair.object().activeSelf());
}

TEST_F(RifleView, LookTurnsThePivotAndTheBodyWithinTheLimits) {
    struct Case {
        float mouseX, mouseY, sensitivity, pitch, yaw;
    };
    // Mouse movement is multiplied by the sensitivity, so (3, -2) at 2 gives a yaw of 6 and a
    // pitch of 4. A positive pitch looks down.
    const Case cases[] = {
        {3, 2, 1, -2, 3},         {3, -2, 2, 4, 6}, {500, 0, 1, 0, 90}, // yaw limit
        {0, -500, 1, 30, 0},                                            // pitch limit, looking down
        {-500, 500, 1, -30, -90},
    };
    for (const Case& c : cases) {
        rifle.rotationX = rifle.rotationY = 0;
        rifle.sensitivity = c.sensitivity;
        rig.look(c.mouseX, c.mouseY);
        t.step();
        EXPECT_NEAR(rifle.rotationX, c.pitch, 1e-4f);
        EXPECT_NEAR(rifle.rotationY, c.yaw, 1e-4f);
        // Euler angles may come back a full turn away, such as 358 for -2. The remainder by 360
        // turns that difference of 360 into 0.
        EXPECT_NEAR(std::remainder(rig.pivot.localEuler().x - c.pitch, 360.0f), 0, 1e-3f);
        EXPECT_NEAR(std::remainder(rig.body.localEuler().y - c.yaw, 360.0f), 0, 1e-3f);
    }
}

TEST_F(RifleView, AShotFreezesTheLookAtTheHipAndInTheScopeAReloadOnlyAtTheHip) {
    rifle.FireBullet();
    rig.look(5, 5);
    t.step();
    EXPECT_EQ(rifle.rotationY, 0) << "firing at the hip";
    t.runFor(0.5);

    // A full clip would refuse the reload, and the look would then not be frozen.
    rifle.Ammo_Current = 1;
    rifle.Reload();
    rig.look(5, 0);
    t.step();
    EXPECT_EQ(rifle.rotationY, 0) << "reloading at the hip";

    rig.restAtScope();
    rig.look(5, 0);
    t.step();
    EXPECT_NEAR(rifle.rotationY, 5, 1e-5f) << "reloading in the scope still aims";
}

TEST_F(RifleView, TheModelBlendsOnGameTimeAndLooksFreelyMeanwhile) {
    rifle.SetPositionScope();
    rig.look(4, 0);
    t.step();
    const float moved = glm::distance(rig.hands.localPosition(), RifleRig::kIdle);
    const float whole = glm::distance(RifleRig::kScope, RifleRig::kIdle);
    // At speed 10 and 60 frames a second, the first frame covers 10/60, a sixth of the way to the
    // scope.
    EXPECT_NEAR(moved, whole * 10 / 60.0f, 1e-4f) << "ScopeSwapSpeed x frame time";
    EXPECT_NEAR(rifle.rotationY, 4, 1e-5f);

    t->setTimeScale(0.1);
    const Vec3 before = rig.hands.localPosition();
    t.step();
    const float slowStep = glm::distance(rig.hands.localPosition(), before);
    // Each frame covers a share of the distance still left, not of the whole, so it is measured
    // from `before`. At a tenth of the speed that share is 10 x 0.1 / 60, or one sixtieth.
    EXPECT_NEAR(slowStep, glm::distance(RifleRig::kScope, before) * 10 * 0.1f / 60, 1e-4f);
}

TEST_F(RifleView, ScopeInRaisesTheOverlayAfterItsDelayAndScopeOutRestores) {
    // A value other than 1, so that the reset to the widest view can be seen.
    rig.zoom.value = 0.3f;
    rifle.SetPositionScope();
    EXPECT_EQ(rig.zoom.value, 1) << "widest view";
    EXPECT_FALSE(rifle.Scoping);
    // The overlay waits ScopeSwapSpeed x the frame time: 10 x 1/60 s.
    t.runFor(0.15);
    EXPECT_FALSE(rifle.Scoping);
    t.runFor(0.05);
    EXPECT_TRUE(rifle.Scoping);
    EXPECT_TRUE(rig.scopePanel.activeSelf());
    EXPECT_FALSE(rig.hands.activeSelf());

    t.runFor(2);
    // Any value but 60 would do here; it shows that leaving the scope really sets the field of
    // view back.
    rig.camera.fieldOfView = 33;
    rifle.SetPositionIdle();
    EXPECT_FALSE(rifle.Scoping);
    EXPECT_EQ(rig.camera.fieldOfView, 60);
    // Scoping and the field of view change within the call itself, but the overlay, the hands and
    // the crosshair follow on the next frame.
    t.step();
    EXPECT_FALSE(rig.scopePanel.activeSelf()) << "blending back hides the overlay";
    EXPECT_TRUE(rig.hands.activeSelf());
    EXPECT_TRUE(rig.crossHair.object().activeSelf());
    // The blend slows as it nears its goal, so it is given 5 s to come within 1e-5 of the hip.
    t.runFor(5);
    EXPECT_LT(glm::distance(rig.hands.localPosition(), RifleRig::kIdle), 1e-5f);
}

TEST_F(RifleView, ScopeOutWithinTheScopeDelayKeepsTheOverlayDownAtTheHip) {
    rifle.SetPositionScope();
    t.step();
    rifle.SetPositionIdle(); // well inside the 10 x 1/60 s delay
    // Three seconds run far past the delay, so a scope-in still pending would have shown itself by
    // now.
    t.runFor(3);
    EXPECT_FALSE(rifle.Scoping) << "the late scope-in must not come through";
    EXPECT_FALSE(rig.scopePanel.activeSelf());
    EXPECT_TRUE(rig.hands.activeSelf());
    EXPECT_TRUE(rig.crossHair.object().activeSelf());
    EXPECT_LT(glm::distance(rig.hands.localPosition(), RifleRig::kIdle), 1e-5f);

    // Calling off the first scope-in must not leave anything behind that stops a later one.
    rifle.SetPositionScope(); // and scoping in again still works
    t.runFor(2);
    EXPECT_TRUE(rifle.Scoping);
    EXPECT_TRUE(rig.scopePanel.activeSelf());
}

TEST_F(RifleView, StartShowsTheCrosshairAndHidesTheScopeAndTheReloadLabel) {
    // No step is taken in this test, so these values must already hold once the rig has been
    // built.
    EXPECT_EQ(rig.handsAnim.currentState(), "Ready");
    EXPECT_FALSE(rig.scopePanel.activeSelf());
    EXPECT_FALSE(rig.reloading.object().activeSelf());
    EXPECT_TRUE(rig.crossHair.object().activeSelf());
    // The blend's goal starts at the hip, so the model does not drift before the first scope-in.
    EXPECT_EQ(rifle.NewPosition, RifleRig::kIdle);
}

} // namespace
} // namespace sniper_test
