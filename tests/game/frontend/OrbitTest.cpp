// The shop's orbit camera and the turntables.
#include "engine/input/Input.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"
#include "game/frontend/CamerOrbit.h"
#include "game/frontend/Turntables.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace frontend_test;

namespace {

// An angle in degrees as -180..180, as euler() gives 0..360.
float signedAngle(float degrees) {
    // The remainder is taken to the nearest multiple of 360, so 340 becomes -20 and 275 becomes
    // -85, while angles already within the range are unchanged.
    return std::remainder(degrees, 360.0f);
}

struct Orbit : ::testing::Test {
    FrontendWorld w;
    game::CamerOrbit* orbit = nullptr;
    void SetUp() override {
        w.t.loadSceneJson(R"({"objects": [
            {"name": "Gun", "transform": {"position": [0, 1, 0]}},
            {"name": "Zoom", "components": [{"class": "Slider",
                "fields": {"minValue": 0, "maxValue": 100, "value": 10}}]},
            {"name": "Camera", "transform": {"position": [0, 2, -8], "rotation": [10, 30, 0]},
             "components": [{"class": "CamerOrbit", "fields": {"target": "Gun", "_slider": "Zoom"}}]}]})");
        orbit = &w.the<game::CamerOrbit>();
    }
    // The axes are set again before each step, because a drag lasts only as long as they are fed.
    // Running the world without this call is the release.
    void drag(float x, float y, int frames) {
        for (int i = 0; i < frames; ++i) {
            w.t->system<Input>().setAxis("Mouse X", x);
            w.t->system<Input>().setAxis("Mouse Y", y);
            w.t.step();
        }
    }
    float distance() { return glm::length(w.at("Camera").position() - w.at("Gun").position()); }
};

TEST_F(Orbit, StartsFromTheCameraAsPlacedAndHoldsTheSliderToTheDistanceRange) {
    // The horizontal orbit angle comes from the camera's yaw of 30 and the vertical one from its
    // pitch of 10, so the view does not jump when the orbit takes over.
    EXPECT_NEAR(orbit->m_orbitX, 30, 1e-3);
    EXPECT_NEAR(orbit->m_orbitY, 10, 1e-3);
    // Slider values are held to 5..50: 70 becomes 50, 2 becomes 5, and 12 passes unchanged. The
    // distance setting must match exactly, while the camera gets four seconds to ease there and a
    // small tolerance.
    for (auto [slider, held] : {std::pair{70.0f, 50.0f}, {2.0f, 5.0f}, {12.0f, 12.0f}}) {
        w.at("Zoom").get<Slider>()->value = slider;
        w.t.runFor(4);
        EXPECT_EQ(orbit->orbitSettings.distance, held) << slider;
        EXPECT_NEAR(distance(), held, 0.01f) << "the camera eases there: " << slider;
    }
}

TEST_F(Orbit, DragsTurnTheViewWithinThePitchLimits) {
    drag(2, 0, 10);
    // Ten frames at axis 2 with 5 degrees per unit add 100 to the starting 30, giving 130. The
    // horizontal angle is not limited as the pitch is.
    EXPECT_NEAR(orbit->m_orbitX, 30 + 2 * 5 * 10, 1e-3);
    // Moving the mouse by a negative Y raises the pitch. The drag is far larger than the range, so
    // the angle must stop exactly at 80, and the opposite drag at -20.
    drag(0, -100, 5);
    EXPECT_EQ(orbit->m_orbitY, 80);
    drag(0, 100, 5);
    EXPECT_EQ(orbit->m_orbitY, -20);
    w.t.runFor(4);
    EXPECT_NEAR(signedAngle(w.at("Camera").euler().x), -20, 0.5f);
    // The camera looks at the target from behind its own forward axis.
    Vec3 toGun = glm::normalize(w.at("Gun").position() - w.at("Camera").position());
    EXPECT_GT(glm::dot(toGun, w.at("Camera").forward()), 0.999f);
}

TEST_F(Orbit, WithoutATargetTheCameraStaysWhereItIs) {
    orbit->target.reset();
    Vec3 before = w.at("Camera").position();
    drag(3, 3, 10);
    EXPECT_EQ(w.at("Camera").position(), before);
}

TEST(Turntable, ADragGrowsTheModelAndFadesThePanelWhichComeBackOnRelease) {
    FrontendWorld w;
    w.t.loadSceneJson(R"({"objects": [
        {"name": "Panel", "components": [{"class": "PanelGroup"}]},
        {"name": "Stag", "transform": {"position": [5, 0, 5]},
         "components": [{"class": "rotate", "fields": {"sensitivity": 0.5, "canvas": "Panel#PanelGroup"}}]}]})");
    SceneObject& stag = w.at("Stag");
    auto& panel = *w.at("Panel").get<PanelGroup>();
    // The model was placed at (5, 0, 5) but stands at the origin as soon as the scene is loaded,
    // already turned to -85 degrees.
    EXPECT_EQ(stag.position(), Vec3(0));
    EXPECT_NEAR(signedAngle(stag.euler().y), -85, 1e-3);
    w.t.step();
    EXPECT_NEAR(signedAngle(stag.euler().y), -84.5f, 1e-3) << "spins on its own";
    for (int i = 0; i < 30; ++i) {
        w.t->system<Input>().setAxis("Mouse X", 1);
        w.t.step();
    }
    // Thirty frames at axis 1 turn the model by 60 degrees, 2 a frame, against its direction of
    // free spin. The result of -144.5 stays inside signedAngle's range, so it can be compared
    // directly.
    EXPECT_NEAR(signedAngle(stag.euler().y), -84.5f - 60, 1e-2);
    EXPECT_LT(panel.alpha, 0.1f);
    EXPECT_GT(stag.localScale().x, 1.25f);
    // No axis is fed any more, which counts as the release. The panel is fully opaque within 0.35
    // s, while the model gets three more seconds to ease back to its own size.
    w.t.runFor(0.35);
    EXPECT_EQ(panel.alpha, 1);
    w.t.runFor(3);
    EXPECT_NEAR(stag.localScale().x, 1, 0.01f);
}

TEST(Turntable, TheShopModelsSpinAtTheirRate) {
    FrontendWorld w;
    w.t.loadSceneJson(R"({"objects": [{"name": "Gun", "components": [{"class": "GunRatate"}]},
        {"name": "Car", "components": [{"class": "rotateCar", "fields": {"sensitivity": 2}}]}]})");
    w.t.step(10);
    // Ten frames give 5 degrees, half a degree a frame without any field set. The car turns 2
    // degrees a frame with a sensitivity of 2, so it reaches 20.
    EXPECT_NEAR(w.at("Gun").euler().y, 5, 1e-3);
    EXPECT_NEAR(w.at("Car").euler().y, 20, 1e-3);
}

} // namespace
