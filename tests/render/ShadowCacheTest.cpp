// The shadow map keeps its still casters from frame to frame, under Xvfb: a moving animal's
// shadow follows it over the kept map and leaves no trace where it stood, and the kept map is
// drawn again when a still caster moves or goes, plants are added, the sun turns or the level
// changes, so that no shadow is left where nothing casts it any more.
#include "engine/graphics/Sun.h"
#include "engine/graphics/Vegetation.h"
#include "tests/render/OffscreenView.h"
#include "tests/render/Snapshot.h"
#include "tests/render/XvfbTest.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using engine::Vec3;

constexpr int kCacheWidth = 480, kCacheHeight = 270;

// A pine (crown 1.6 m to 8 m) at the origin, its shadow towards -X under the noon sun 45
// degrees up towards +X; a deer three times its size standing (posed) at +X, its shadow falling
// on open ground; a field of rocks, hidden at first.
constexpr const char* kCacheScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 14, -22], "rotation": [30, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 400}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Pine", "components": [{"class": "SkinnedModel", "fields": {"model": "model:Pine"}}]},
  {"name": "Deer", "transform": {"position": [9, 0, 2]},
   "components": [{"class": "Animator", "fields": {"states": ["Idle"]}},
                  {"class": "SkinnedModel", "fields": {"model": "model:Deer", "scale": 3}}]},
  {"name": "Grove", "active": false, "components": [{"class": "Vegetation", "fields": {
   "seed": 5, "areaMin": [-14, 8], "areaMax": [14, 20],
   "kinds": [{"model": "model:Rock", "density": 400, "scale": [1, 1.4], "hueJitter": 0}]}}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 90, "noonElevation": 45}}]}]})";

// Ground points on the pine's shadow.
constexpr Vec3 kUnderPine[] = {{-2.5f, 0, 0}, {-3.5f, 0, 0}, {-4.5f, 0, 0}};

class ShadowCacheTest : public render_test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view.emplace(kCacheWidth, kCacheHeight);
        renderer.emplace();
        t.loadSceneJson(kCacheScene);
        t.step();
    }
    using Frame = std::vector<unsigned char>;
    Frame draw() { return view->draw(*renderer, t.world()); }
    // The frame as drawn, and the same without shadows, to tell shadow from shading.
    std::pair<Frame, Frame> drawLitAndUnshadowed() {
        Frame lit = draw();
        engine::Sun* sun = t->findFirst<engine::Sun>();
        sun->shadows = false;
        Frame unshadowed = draw();
        sun->shadows = true;
        return {std::move(lit), std::move(unshadowed)};
    }
    const render::ShadowMap& map() { return renderer->scene().shadowMap(); }

    static float brightness(const Frame& f, int x, int y) {
        const unsigned char* p = &f[std::size_t(y * kCacheWidth + x) * 4];
        return (p[0] + p[1] + p[2]) / (3 * 255.0f);
    }
    // Pixels of the picture darker than without shadows: those in shadow.
    static std::vector<bool> shadowed(const Frame& lit, const Frame& unshadowed) {
        std::vector<bool> dark(std::size_t(kCacheWidth * kCacheHeight));
        for (int y = 0; y < kCacheHeight; ++y)
            for (int x = 0; x < kCacheWidth; ++x)
                dark[std::size_t(y * kCacheWidth + x)] =
                    brightness(lit, x, y) < 0.75f * brightness(unshadowed, x, y);
        return dark;
    }
    bool inShadow(const std::pair<Frame, Frame>& frames, Vec3 point) {
        glm::ivec2 p;
        EXPECT_TRUE(render_test::pixelOf(t.world(), point, kCacheWidth, kCacheHeight, p));
        return brightness(frames.first, p.x, p.y) < 0.75f * brightness(frames.second, p.x, p.y);
    }
    engine::SceneObject& object(const char* name) {
        engine::SceneObject* o = t->findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    testing_support::TestWorld t;
    std::optional<render_test::OffscreenView> view;
    std::optional<render::Renderer> renderer;
};

// The deer alone, so that every shadow in the picture is its own.
TEST_F(ShadowCacheTest, AMovingAnimalsShadowFollowsItOverTheKeptMap) {
    object("Pine").setActive(false);
    auto before = drawLitAndUnshadowed();
    // The deer walks 11 m back towards the camera's left, out of its old shadow.
    object("Deer").setPosition({4, 0, -8});
    auto after = drawLitAndUnshadowed();
    EXPECT_FALSE(map().stillRedrawn()) << "a moving caster leaves the kept map as it is";
    std::vector<bool> shadowBefore = shadowed(before.first, before.second),
                      shadowAfter = shadowed(after.first, after.second);
    int darkBefore = 0, darkAfter = 0, stale = 0;
    for (std::size_t i = 0; i < shadowBefore.size(); ++i) {
        darkBefore += shadowBefore[i];
        darkAfter += shadowAfter[i];
        stale += shadowBefore[i] && shadowAfter[i];
    }
    EXPECT_GT(darkBefore, 100) << "the deer's shadow";
    EXPECT_LT(stale, darkBefore / 10) << "the deer's old shadow is gone";
    EXPECT_GT(darkAfter, darkBefore / 2) << "and it casts one where it stands now";
}

// Each change of what casts for good draws the kept map again: the pine's old shadow goes.
TEST_F(ShadowCacheTest, TheKeptMapIsDrawnAgainWhenTheStillCastersTheSunOrTheLevelChange) {
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {{"the pine moves",
                  [this] {
                      object("Pine").setPosition({14, 0, 0});
                  }},
                 {"the pine goes", [this] { object("Pine").setActive(false); }},
                 {"the sun turns", [this] { t->findFirst<engine::Sun>()->noonHeading = 270; }},
                 {"another level", [this] {
                      std::string level = kCacheScene;
                      level.replace(level.find(R"("name": "Pine")"), 14,
                                    R"("name": "Pine", "transform": {"position": [14, 0, 0]})");
                      t.loadSceneJson(level, "Other");
                      t.step();
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        t.loadSceneJson(kCacheScene);
        t.step();
        draw();
        auto before = drawLitAndUnshadowed();
        EXPECT_FALSE(map().stillRedrawn()) << "nothing changed since the last frame";
        for (Vec3 p : kUnderPine)
            EXPECT_TRUE(inShadow(before, p)) << p.x;
        c.make();
        auto after = drawLitAndUnshadowed();
        EXPECT_TRUE(map().stillRedrawn());
        for (Vec3 p : kUnderPine)
            EXPECT_FALSE(inShadow(after, p)) << p.x;
    }
}

TEST_F(ShadowCacheTest, PlantsAddedGoIntoTheKeptMap) {
    draw();
    std::size_t casters = map().castersDrawn();
    draw();
    EXPECT_FALSE(map().stillRedrawn());
    EXPECT_EQ(map().castersDrawn(), casters);
    t->findFirst<engine::Vegetation>(true)->object().setActive(true);
    draw();
    EXPECT_TRUE(map().stillRedrawn());
    EXPECT_GT(map().castersDrawn(), casters + 10) << "the grove's rocks";
}

} // namespace
