// The look of the world under Xvfb: the sun's shadows fall where they should and cover the
// share of the picture their casters can, the sky runs from the horizon colour to the zenith
// with the sun's disc where it stands, and the terrain is many colours: grass, dry grass and
// dirt on the level, rock on steep slopes. Models made from data cast like the rest, and plants
// may be drawn as them.
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sun.h"
#include "engine/graphics/Vegetation.h"
#include "render/SkyColors.h"
#include "render/sky/SceneLight.h"
#include "tests/render/Snapshot.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vec3;
using render_test::Picture;

constexpr int kWidth = 480, kHeight = 270;

float brightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}

class LookTest : public render_test::XvfbTest {
protected:
    Picture shoot() { return render_test::snapshot(t, 0.1, kWidth, kHeight); }
    Color at(const Picture& shot, Vec3 point) {
        glm::ivec2 p;
        EXPECT_TRUE(inView(point, p));
        return shot.at(p.x, p.y);
    }
    bool inView(Vec3 point, glm::ivec2& pixel) {
        return render_test::pixelOf(t.world(), point, kWidth, kHeight, pixel);
    }
    engine::Sun& sun() { return *t->findFirst<engine::Sun>(); }
    // The ground at these x on the line z = 0 lies in shadow; the clear points are as lit as
    // with shadows off.
    void expectShadow(const Picture& lit, const Picture& unshadowed,
                      std::initializer_list<float> shadowedX, std::initializer_list<Vec3> clear) {
        for (float x : shadowedX) {
            SCOPED_TRACE(x);
            EXPECT_LT(brightness(at(lit, {x, 0, 0})), 0.7f * brightness(at(unshadowed, {x, 0, 0})));
        }
        for (Vec3 c : clear) {
            SCOPED_TRACE(c.x);
            EXPECT_NEAR(brightness(at(lit, c)), brightness(at(unshadowed, c)), 0.03f);
        }
    }

    testing_support::TestWorld t;
};

// A grey post 6 m tall on level ground, the noon sun 45 degrees up towards +X: its shadow lies
// from the post's foot to 6 m towards -X.
constexpr const char* kPostScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 14, -22], "rotation": [30, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 400}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Post", "transform": {"position": [0, 3, 0]},
   "components": [{"class": "Model", "fields": {"size": [2, 6, 2], "color": [0.6, 0.6, 0.6]}}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 90, "noonElevation": 45}}]}]})";

TEST_F(LookTest, ThePostsShadowFallsAwayFromTheSunOverItsShareOfThePicture) {
    t.loadSceneJson(kPostScene);
    Picture lit = shoot();
    sun().shadows = false;
    Picture unshadowed = shoot();
    ASSERT_EQ(lit.width(), kWidth);
    ASSERT_EQ(unshadowed.width(), kWidth);
    expectShadow(lit, unshadowed, {-2, -4, -6}, {Vec3(3, 0, 0), Vec3(-4, 0, 3), Vec3(-9, 0, 0)});
    // The shadow's 2 x 6 m on the ground, far below the camera: a small share of the picture.
    int darker = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            darker += brightness(lit.at(x, y)) < 0.75f * brightness(unshadowed.at(x, y));
    double share = double(darker) / (kWidth * kHeight);
    EXPECT_GT(share, 0.002) << "pixels in shadow";
    EXPECT_LT(share, 0.03) << "pixels in shadow";
}

// A pine made from data (crown from 1.6 m to 8 m) in the same light as the post: it casts too.
constexpr const char* kPineScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 14, -22], "rotation": [30, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 400}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Pine", "components": [{"class": "SkinnedModel", "fields": {"model": "model:Pine"}}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 90, "noonElevation": 45}}]}]})";

TEST_F(LookTest, AModelMadeFromDataCastsItsShadowLikeAnyModel) {
    t.loadSceneJson(kPineScene);
    Picture lit = shoot();
    sun().shadows = false;
    Picture unshadowed = shoot();
    expectShadow(lit, unshadowed, {-2.5f, -3.5f, -4.5f}, {Vec3(3.5f, 0, 0), Vec3(-4, 0, 5)});
}

// Scattered plants of a kind named after a model made from data are drawn as that model: a
// field of grey boulders ahead of the camera.
constexpr const char* kRockField = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 3, 0], "rotation": [12, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 400}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Plants", "components": [{"class": "Vegetation", "fields": {"seed": 3,
   "areaMin": [-12, 6], "areaMax": [12, 30],
   "kinds": [{"model": "model:Rock", "density": 1500, "scale": [1, 1.4], "hueJitter": 0}]}}]},
  {"name": "Sun", "components": [{"class": "Sun", "fields": {"timeOfDay": 11}}]}]})";

TEST_F(LookTest, PlantsNamingAModelAreDrawnAsThatModel) {
    auto greyShare = [](const Picture& shot) {
        int grey = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                Color c = shot.at(x, y);
                grey += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.06f &&
                        brightness(c) > 0.2f;
            }
        return double(grey) / (shot.width() * shot.height());
    };
    t.loadSceneJson(kRockField);
    double withRocks = greyShare(shoot());
    t->findFirst<engine::Vegetation>()->object().setActive(false);
    double without = greyShare(shoot());
    EXPECT_GT(withRocks, without + 0.08)
        << withRocks << " of the picture grey, " << without << " without the rocks";
}

// Grey boxes from 20 m to 300 m on the left, sized to their distance, each on its own bearing
// (x per metre ahead) so none hides another; the ground on the right. The sun behind the camera
// lights the boxes' fronts.
struct FogBox {
    float distance, bearing;
};
constexpr FogBox kFogBoxes[] = {{20, 0.1f}, {100, 0.25f}, {200, 0.4f}, {300, 0.55f}};
constexpr float kFogGroundAt[] = {30, 90, 160, 250};

std::string fogScene() {
    std::string boxes;
    for (auto [d, bearing] : kFogBoxes) {
        float x = -bearing * d;
        std::string side = std::to_string(0.12f * d);
        boxes += R"(,{"name": "Box", "transform": {"position": [)" + std::to_string(x) + ", " +
                 std::to_string(0.06f * d) + ", " + std::to_string(d) +
                 R"(]}, "components": [{"class": "Model", "fields": {"size": [)" + side + ", " +
                 side + ", " + side + R"(], "color": [0.6, 0.6, 0.6]}}]})";
    }
    return R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 12, 0], "rotation": [6, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 400}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 180, "noonElevation": 35}}]})" +
           boxes + "]}";
}

// Fog: the picture with the scene's fog (200 m) against one with fog six times thinner gives
// each point's own colour; the fog then mixes it with the horizon's by exp(-(d / 200)^2), on
// models and on a ground whose triangles span the view alike.
TEST_F(LookTest, FogMixesModelsAndGroundIntoTheHorizonByTheirDistance) {
    t.loadSceneJson(fogScene());
    std::vector<Vec3> points;
    for (auto [d, bearing] : kFogBoxes) // the middle of each front face
        points.push_back({-bearing * d, 0.06f * d, 0.94f * d});
    for (float z : kFogGroundAt)
        points.push_back({0.25f * z, 0, z});
    auto& camera = *engine::Camera::active(t.world());
    Vec3 eye = camera.object().position();
    auto clearness = [&](Vec3 p, float farClip) {
        float x = glm::length(p - eye) / render::fogDistance(farClip);
        return std::exp(-x * x);
    };
    Color horizon = render::SceneLight::of(t.world(), camera).sky.horizon;
    Picture foggy = shoot();
    camera.farClip = 2400;
    Picture clear = shoot();
    for (Vec3 p : points) {
        SCOPED_TRACE(glm::length(p - eye));
        Color seen = at(clear, p), fogged = at(foggy, p);
        auto expected = [&](float clearChannel, float horizonChannel) {
            float own = horizonChannel + (clearChannel - horizonChannel) / clearness(p, 2400);
            return horizonChannel + (own - horizonChannel) * clearness(p, 400);
        };
        EXPECT_NEAR(fogged.r, expected(seen.r, horizon.r), 0.035f);
        EXPECT_NEAR(fogged.g, expected(seen.g, horizon.g), 0.035f);
        EXPECT_NEAR(fogged.b, expected(seen.b, horizon.b), 0.035f);
    }
}

// Looking north and a little up at a low noon sun.
constexpr const char* kSkyScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 2, 0], "rotation": [-10, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 600,
                                                 "clearColor": [0.25, 0.45, 0.85]}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 0, "noonElevation": 15}}]}]})";

TEST_F(LookTest, TheSkyRunsFromTheHorizonToTheZenithWithTheSunsDisc) {
    t.loadSceneJson(kSkyScene);
    Picture shot = shoot();
    auto& camera = *engine::Camera::active(t.world());
    render::SkyColors sky = render::SceneLight::of(t.world(), camera).sky;
    // Up a column well aside of the sun: each point the colour of its direction, bluer upwards.
    float previous = -1;
    for (float up : {0.02f, 0.1f, 0.25f, 0.45f, 0.62f}) {
        Vec3 direction = glm::normalize(Vec3(-0.45f, up, 1));
        Color c = at(shot, camera.object().position() + direction * 100.0f);
        Color expected = sky.along(direction);
        SCOPED_TRACE(up);
        EXPECT_NEAR(c.r, expected.r, 0.04f);
        EXPECT_NEAR(c.g, expected.g, 0.04f);
        EXPECT_NEAR(c.b, expected.b, 0.04f);
        EXPECT_GT(c.b - c.r, previous);
        previous = c.b - c.r;
    }
    EXPECT_GT(previous, 0.4f) << "the zenith is the clear colour";
    Vec3 towardSun = sun().direction();
    Color disc = at(shot, camera.object().position() + towardSun * 500.0f);
    Color beside = at(shot, camera.object().position() +
                                glm::normalize(towardSun + Vec3(0.12f, 0.05f, 0)) * 500.0f);
    EXPECT_GT(std::min(disc.r, disc.g), 0.9f) << "the sun's disc";
    EXPECT_GT(brightness(disc), brightness(beside) + 0.2f);

    // At sunrise the horizon glows red and the sky overhead is darker.
    sun().timeOfDay = 6.2f;
    Picture dawn = shoot();
    Vec3 horizon = camera.object().position() + glm::normalize(Vec3(-0.45f, 0.02f, 1)) * 100.0f;
    Color noonHorizon = at(shot, horizon), dawnHorizon = at(dawn, horizon);
    EXPECT_GT(dawnHorizon.r / dawnHorizon.b, noonHorizon.r / noonHorizon.b + 0.2f);
    Vec3 high = camera.object().position() + glm::normalize(Vec3(-0.45f, 0.62f, 1)) * 100.0f;
    EXPECT_LT(brightness(at(dawn, high)), 0.8f * brightness(at(shot, high)));
}

// A wide view of a deep blue sky, whose gradient runs far across the screen.
std::string wideSkyScene(float pitch) {
    return R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 2, 0], "rotation": [)" +
           std::to_string(pitch) + R"(, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 600, "fieldOfView": 90,
                                                 "clearColor": [0.05, 0.2, 0.7]}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Sun", "components": [{"class": "Sun",
   "fields": {"timeOfDay": 12, "noonHeading": 0, "noonElevation": 15}}]}]})";
}

// Just above the horizon the gradient's square root bends sharply; the sky follows it there too,
// wherever the horizon crosses the screen, on either side and well aside of the sun's glow.
TEST_F(LookTest, TheSkyFollowsItsGradientJustAboveTheHorizon) {
    for (float pitch : {-12.0f, -10.5f, -9.0f}) {
        t.loadSceneJson(wideSkyScene(pitch));
        Picture shot = shoot();
        auto& camera = *engine::Camera::active(t.world());
        render::SkyColors sky = render::SceneLight::of(t.world(), camera).sky;
        for (float across : {-0.8f, 0.8f})
            for (float up = 0.006f; up < 0.1f; up += 0.005f) {
                Vec3 direction = glm::normalize(Vec3(across, up, 1));
                Color c = at(shot, camera.object().position() + direction * 100.0f);
                Color expected = sky.along(direction);
                SCOPED_TRACE(testing::Message()
                             << pitch << " pitch, " << across << " across, " << up << " up");
                EXPECT_NEAR(c.r, expected.r, 0.012f);
                EXPECT_NEAR(c.g, expected.g, 0.012f);
                EXPECT_NEAR(c.b, expected.b, 0.012f);
            }
    }
}

// Level ground ahead and a steep height-field bank (55 degrees) rising across the view.
constexpr const char* kTerrainScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 6, 0], "rotation": [14, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 600}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Bank", "transform": {"position": [-60, -0.5, 70]},
   "components": [{"class": "GroundCollider", "fields": {"resolution": 2, "size": [120, 20],
                   "heights": [0, 0, 28.5, 28.5]}}]},
  {"name": "Sun", "components": [{"class": "Sun", "fields": {"timeOfDay": 10}}]}]})";

TEST_F(LookTest, TerrainIsGrassDryGrassAndDirtOnTheLevelAndRockOnTheBank) {
    t.loadSceneJson(kTerrainScene);
    Picture shot = shoot();
    int level = 0, grass = 0, dry = 0;
    std::set<int> colours;
    for (float z = 12; z < 66; z += 1.5f)
        for (float x = -30; x <= 30; x += 1.5f) {
            glm::ivec2 p;
            if (!inView({x, 0, z}, p)) continue;
            Color c = shot.at(p.x, p.y);
            ++level;
            grass += c.g > c.r * 1.12f;
            dry += c.r >= c.g * 0.93f;
            colours.insert(int(c.r * 31) << 10 | int(c.g * 31) << 5 | int(c.b * 31));
        }
    EXPECT_GT(grass, level / 5) << grass << " of " << level << " level points are grass";
    EXPECT_GT(dry, level / 50) << dry << " of " << level << " level points are dry or dirt";
    EXPECT_GT(colours.size(), 40u) << "distinct colours on the level";
    int bank = 0, rock = 0;
    for (float x = -25; x <= 25; x += 2.5f)
        for (float along : {0.35f, 0.5f, 0.65f}) {
            Color c = at(shot, {x, -0.5f + 28.5f * along, 70 + 20 * along});
            ++bank;
            float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            rock += spread < 0.09f && !(c.g > c.r * 1.12f);
        }
    EXPECT_GT(rock, bank * 3 / 4) << rock << " of " << bank << " bank points are rock";
}

} // namespace
