// A dying animal's health bar floats above the animal as it is drawn, wherever its body has
// gone, filled by the slider's value, under every canvas.
#include "render/healthbar/HealthBars.h"
#include "engine/graphics/Camera.h"
#include "render/SceneDrawList.h"
#include "render/UiDrawList.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

// The deer's body has been carried 6 m to the right of its object (as a ragdoll's fall does),
// while its bar hangs 2.8 m over the object itself.
constexpr const char* kSceneOf = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 1.5, -20]},
   "components": [{"class": "Camera", "fields": {"fieldOfView": 60}}]},
  {"name": "Deer", "children": [
    {"name": "Rig", "transform": {"position": [6, 0, 0]},
     "components": [{"class": "Animator", "fields": {"states": ["STATE"]}},
                    {"class": "SkinnedModel", "fields": {"model": "model:Deer"}}]},
    {"name": "HealthBar", "transform": {"position": [0, 2.8, 0]},
     "components": [{"class": "Slider", "fields": {"value": 0.25}},
                    {"class": "Model", "fields": {"size": [1.2, 0.12, 0.04],
                                                  "color": [0.85, 0.1, 0.1, 1]}}]}]},
  {"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "RectTransform"}],
   "children": [{"name": "Zoom", "components": [{"class": "RectTransform"}, {"class": "Slider"}]}]}
]})";

std::string sceneWith(const std::string& state) {
    std::string scene = kSceneOf;
    return scene.replace(scene.find("STATE"), 5, state);
}
const std::string kScene = sceneWith("Idle");

TEST(HealthBars, DrawnAboveTheAnimalsBodyFilledByTheSliderUnderTheCanvases) {
    testing_support::TestWorld t;
    t.loadSceneJson(kScene);
    t.step();
    auto& camera = *engine::Camera::active(t.world());
    render::SceneDrawList scene;
    scene.collect(t.world(), camera.object().position(), camera.farClip);
    EXPECT_EQ(scene.instances(engine::ModelShape::Box).size(), 0u)
        << "the bar is drawn as a bar, not as the box of its model";
    ASSERT_EQ(scene.skinned().instances().size(), 1u);

    Vec2 canvas{1920, 1080};
    render::UiDrawList ui;
    ui.collect(t.world(), canvas);
    std::size_t canvasItems = ui.items().size();
    render::addHealthBars(t.world(), camera, scene, canvas, ui);
    ASSERT_EQ(ui.items().size(), canvasItems + 3) << "one bar: frame, track and fill";

    const render::UiItem& fill = ui.items()[2];
    EXPECT_FLOAT_EQ(fill.fill, 0.25f);
    EXPECT_FLOAT_EQ(fill.color.r, 0.85f);
    // Centred over the body (x = 6), above its back, not over the deer's object.
    Vec3 body = camera.worldToViewport({6, 1.4f, 0}), object = camera.worldToViewport({0, 2.8f, 0});
    Vec2 centre = fill.rect.center();
    EXPECT_NEAR(centre.x, body.x * canvas.x, 6) << "the mesh is centred near its object";
    EXPECT_GT(centre.y, body.y * canvas.y);
    EXPECT_GT(std::abs(centre.x - object.x * canvas.x), 100);
    EXPECT_GE(fill.rect.size().x, 90);
}

// Over a standing deer the bar floats above its ears; over a dead one, just above where the
// body lies, not at the height it stood.
TEST(HealthBars, FloatOverTheModelAsItIsPosedStandingOrLying) {
    struct Case {
        const char* state;
        float low, high; // metres above the ground the bar's centre may be at
    };
    for (const Case& c : {Case{"Idle", 2.3f, 2.8f}, Case{"Die", 0.8f, 1.5f}}) {
        SCOPED_TRACE(c.state);
        testing_support::TestWorld t;
        t.loadSceneJson(sceneWith(c.state));
        auto& camera = *engine::Camera::active(t.world());
        render::SceneDrawList scene;
        for (int frame = 0; frame < 60; ++frame) { // a second, drawn as the window does
            t.step();
            scene.collect(t.world(), camera.object().position(), camera.farClip);
        }
        Vec2 canvas{1920, 1080};
        render::UiDrawList ui;
        render::addHealthBars(t.world(), camera, scene, canvas, ui);
        ASSERT_EQ(ui.items().size(), 3u);
        float y = ui.items()[2].rect.center().y;
        EXPECT_GT(y, camera.worldToViewport({6, c.low, 0}).y * canvas.y);
        EXPECT_LT(y, camera.worldToViewport({6, c.high, 0}).y * canvas.y);
    }
}

TEST(HealthBars, HiddenOrBehindTheCameraDrawsNothing) {
    for (const char* what : {"hidden", "behind"}) {
        SCOPED_TRACE(what);
        testing_support::TestWorld t;
        t.loadSceneJson(kScene);
        if (std::string(what) == "hidden")
            t->findByPath("Deer/HealthBar")->setActive(false);
        else
            t->findByPath("Eye")->setLocalEuler({0, 180, 0});
        t.step();
        auto& camera = *engine::Camera::active(t.world());
        render::SceneDrawList scene;
        scene.collect(t.world(), camera.object().position(), camera.farClip);
        render::UiDrawList ui;
        render::addHealthBars(t.world(), camera, scene, {1920, 1080}, ui);
        EXPECT_TRUE(ui.items().empty());
    }
}

} // namespace
