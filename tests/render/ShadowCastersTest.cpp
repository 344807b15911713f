// What the sun's shadow map draws, under Xvfb: every kind of caster near the view is counted
// (the plain model pieces, a model made from data at rest, a posed one), and one far outside
// the shadowed part of the view is left out.
#include "tests/render/OffscreenView.h"
#include "tests/render/XvfbTest.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Loads a small scene into a test world, draws it off screen and checks how many casters the
// renderer's shadow map says it drew. The count belongs to the last frame drawn, so the helper
// draws before it reads. The test then hides and moves objects and compares the new count with the
// old one.
constexpr int kCastersWidth = 320, kCastersHeight = 180;

// The post is centred at y 3 with a height of 6, so it stands on the ground. FarRock is 3000 m
// off, well past the camera's far clip of 400.
constexpr const char* kCasterScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 14, -22], "rotation": [30, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 400}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Post", "transform": {"position": [4, 3, 0]},
   "components": [{"class": "Model", "fields": {"size": [1, 6, 1]}}]},
  {"name": "Pine", "transform": {"position": [-4, 0, 2]},
   "components": [{"class": "SkinnedModel", "fields": {"model": "model:Pine"}}]},
  {"name": "DeadDeer", "transform": {"position": [0, 0, 6]},
   "components": [{"class": "Animator", "fields": {"states": ["Die"]}},
                  {"class": "SkinnedModel", "fields": {"model": "model:Deer"}}]},
  {"name": "FarRock", "transform": {"position": [3000, 0, 0]},
   "components": [{"class": "SkinnedModel", "fields": {"model": "model:Rock"}}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 90, "noonElevation": 45}}]}]})";

class ShadowCastersTest : public render_test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be asked for here before anything is drawn.
        if (IsSkipped() || HasFatalFailure()) return;
        view.emplace(kCastersWidth, kCastersHeight);
        renderer.emplace();
        t.loadSceneJson(kCasterScene);
        t.step();
    }
    std::size_t castersDrawn() {
        view->draw(*renderer, t.world());
        return renderer->scene().shadowMap().castersDrawn();
    }

    testing_support::TestWorld t;
    std::optional<render_test::OffscreenView> view;
    std::optional<render::Renderer> renderer;
};

TEST_F(ShadowCastersTest, EveryCasterNearTheViewIsCountedAndNoFarOne) {
    EXPECT_EQ(castersDrawn(), 3u) << "the post, the pine and the deer";
    for (const char* name : {"Post", "Pine", "DeadDeer"}) {
        SCOPED_TRACE(name);
        engine::SceneObject* caster = t->findByName(name);
        ASSERT_NE(caster, nullptr);
        // One caster is hidden at a time and shown again afterwards, so a wrong count names the
        // kind that was missed.
        caster->setActive(false);
        EXPECT_EQ(castersDrawn(), 2u);
        caster->setActive(true);
    }
    t->findByName("FarRock")->setPosition({-8, 0, 4});
    // The three are all active again, and the rock makes four.
    EXPECT_EQ(castersDrawn(), 4u) << "the rock, brought near";
}

} // namespace
