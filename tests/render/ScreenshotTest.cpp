// Pictures of scenes drawn by the window's renderer under Xvfb with Mesa's software renderer:
// the file has the window's size and shows the sky, the ground and the UI where they belong.
#include "app/controls/Shortcuts.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Model.h"
#include "engine/physics/GroundCollider.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/LocalClock.h"
#include "game/services/MobileToast.h"
#include "game/sniper/BulletScript.h"
#include "kits/shooter/SolidRay.h"
#include "render/SkyColors.h"
#include "render/UiDrawList.h"
#include "render/sky/SceneLight.h"
#include "sdk/ads/AdNetworkService.h"
#include "tests/render/Picture.h"
#include "tests/render/Snapshot.h"
#include "tests/render/SniperWorld.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using render_test::Picture;

constexpr int kShotWidth = 640, kShotHeight = 360;

class ScreenshotTest : public render_test::XvfbTest {
protected:
    // Plays `seconds` more of the loaded scene and returns the picture the renderer wrote.
    Picture shoot(double seconds, int width = kShotWidth, int height = kShotHeight) {
        size = {width, height};
        canvas = engine::Canvas::sizeFor(Vec2(size));
        Picture shot = render_test::snapshot(t, seconds, width, height);
        ui.collect(t.world(), canvas);
        return shot;
    }

    engine::Camera& camera() { return *engine::Camera::active(t.world()); }

    // Sky: points along the top that no UI covers show the sky colour of their view ray.
    void expectSky(const Picture& shot) {
        render::SkyColors sky = render::SceneLight::of(t.world(), camera()).sky;
        int checked = 0, matching = 0;
        for (float x = 0.05f; x < 1; x += 0.1f) {
            Vec2 at{x * canvas.x, canvas.y - 6};
            if (covered(at)) continue;
            Color expected = sky.along(camera().viewportRay(at / canvas).direction);
            ++checked;
            matching += render_test::near(shot.atCanvas(at), expected, 0.05f);
        }
        ASSERT_GT(checked, 0) << "the UI covers the whole top of the picture";
        EXPECT_GE(matching * 2, checked) << matching << " of " << checked << " sky points match";
    }

    // Ground: points of the ground some way ahead, where no UI covers them, have the colours of
    // earth and grass however lit, blue the weakest (a few may hide behind trees and rocks).
    void expectGround(const Picture& shot) {
        auto* ground = t->findFirst<engine::GroundCollider>();
        ASSERT_NE(ground, nullptr);
        auto earthy = [](Color c) { return c.b < c.r && c.b < c.g * 0.8f; };
        Vec3 eye = camera().object().position(), forward = camera().object().forward();
        Vec3 ahead = glm::normalize(Vec3(forward.x, 0, forward.z));
        Vec3 side{ahead.z, 0, -ahead.x};
        int checked = 0, matching = 0;
        for (float distance : {40.0f, 60.0f, 90.0f})
            for (float lateral : {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}) {
                Vec3 point = eye + ahead * distance + side * lateral;
                point.y = ground->object().position().y;
                Vec3 v = camera().worldToViewport(point);
                Vec2 at = Vec2(v) * canvas;
                if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || covered(at)) continue;
                ++checked;
                matching += earthy(shot.atCanvas(at));
            }
        ASSERT_GT(checked, 0) << "no ground point in view";
        EXPECT_GE(matching * 2, checked) << matching << " of " << checked << " ground points match";
    }

    // UI: every (nearly) opaque image shows its colour where nothing drawn later covers it.
    int expectUi(const Picture& shot) {
        int checked = 0;
        const auto& items = ui.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const render::UiItem& item = items[i];
            bool filled = item.kind == render::SpriteKind::Solid ||
                          item.kind == render::SpriteKind::Disc ||
                          item.kind == render::SpriteKind::Rounded;
            // Near a corner, clear of a centred label; a disc is sampled inside its edge.
            Vec2 inset =
                item.kind == render::SpriteKind::Disc ? Vec2(0.15f, 0.5f) : Vec2(0.1f, 0.12f);
            Vec2 at = item.rect.min + item.rect.size() * inset;
            if (!filled || item.color.a < 0.85f || item.fill < 1 ||
                glm::any(glm::lessThan(item.rect.size(), Vec2(20))) || coveredAfter(i, at))
                continue;
            ++checked;
            EXPECT_TRUE(render_test::near(shot.atCanvas(at), item.color, 1.03f - item.color.a))
                << "UI image at " << at.x << "," << at.y;
        }
        return checked;
    }

    bool coveredAfter(std::size_t index, Vec2 point) const {
        for (std::size_t i = index + 1; i < ui.items().size(); ++i)
            if (ui.items()[i].kind != render::SpriteKind::Text &&
                ui.items()[i].rect.contains(point))
                return true;
        return false;
    }
    bool covered(Vec2 point) const {
        for (const render::UiItem& item : ui.items())
            if (item.rect.contains(point)) return true;
        return false;
    }

    void expectScene(const Picture& shot, bool withUi = true) {
        ASSERT_EQ(shot.width(), size.x);
        ASSERT_EQ(shot.height(), size.y);
        EXPECT_GT(shot.distinctColors(), 100u) << "the picture is (nearly) uniform";
        expectSky(shot);
        expectGround(shot);
        if (withUi) {
            EXPECT_GT(expectUi(shot), 0) << "no opaque UI image to check";
        }
    }

    testing_support::TestWorld t;
    glm::ivec2 size{0};
    Vec2 canvas{0};
    render::UiDrawList ui;
};

TEST_F(ScreenshotTest, ProbeSceneShowsSkyGroundAndUi) {
    t.loadScene("tests/render/data/RenderProbe.json");
    Picture shot = shoot(0.5);
    expectScene(shot);
    // The title is white text on the sky: some of its pixels are white.
    int white = 0;
    for (float x = 560; x < 1360; x += 2)
        white += render_test::near(shot.atCanvas({x, 1000}), {1, 1, 1, 1}, 0.1f);
    EXPECT_GT(white, 3) << "no text drawn";
}

TEST_F(ScreenshotTest, AnotherWindowShapeKeepsTheLayout) {
    t.loadScene("tests/render/data/RenderProbe.json");
    Picture shot = shoot(0.2, 480, 480);
    expectScene(shot);
    // Anchored to the bottom-right corner, the fire button stays there in a narrower canvas.
    EXPECT_TRUE(
        render_test::near(shot.atCanvas({canvas.x - 200, 200}), {0.95f, 0.6f, 0.1f, 1}, 0.02f));
}

TEST_F(ScreenshotTest, SniperSceneShowsSkyGroundAndUi) {
    render_test::loadSniperScene(t);
    expectScene(shoot(1.5));
}

TEST_F(ScreenshotTest, BulletFlightShowsThroughTheBulletCamera) {
    render_test::loadSniperScene(t);
    t.runFor(1.5);
    engine::Camera* rifleCamera = &camera();
    auto& rifle = *t->findFirst<game::SniperControllerScrip>();
    engine::SceneObject& target = render_test::liveAnimal(t.world())->object();
    rifle.AimAt(&target);
    ASSERT_NE(controls::trigger(t.world(), controls::Action::Fire), nullptr);
    ASSERT_TRUE(t.runUntil([&] { return t->findFirst<game::BulletScript>() != nullptr; }, 5));
    Picture shot = shoot(0.2);
    ASSERT_NE(&camera(), rifleCamera) << "the bullet camera should have taken over";
    expectScene(shot, false);

    // A clean picture: of the HUD only the hit label and the skip hint are drawn.
    for (const render::UiItem& item : ui.items())
        EXPECT_EQ(item.kind, render::SpriteKind::Text) << "a HUD image shows in the flight";
    // The animal sits in the middle of the picture and the bullet shows where it flies.
    const Vec3 animalAt = camera().worldToViewport(kits::aimPointOf(target));
    EXPECT_NEAR(animalAt.x, 0.5f, 0.2f);
    EXPECT_NEAR(animalAt.y, 0.5f, 0.2f);
    const engine::SceneObject& slug = *t->findFirst<game::BulletScript>()->BulletObj;
    const Vec3 slugAt = camera().worldToViewport(slug.position());
    ASSERT_GT(slugAt.z, 0) << "the bullet is behind the bullet camera";
    int metal = 0;
    for (float dx = -12; dx <= 12; dx += 2)
        for (float dy = -12; dy <= 12; dy += 2)
            metal += render_test::sameHue(shot.atCanvas(canvas * Vec2(slugAt) + Vec2(dx, dy)),
                                          slug.get<engine::Model>()->color, 0.04f);
    EXPECT_GT(metal, 3) << "no bullet where it flies";
}

TEST_F(ScreenshotTest, TheScopeIsARoundLensWithAMilDotReticle) {
    render_test::loadSniperScene(t);
    t.runFor(1);
    ASSERT_NE(controls::trigger(t.world(), controls::Action::ScopeIn), nullptr);
    Picture shot = shoot(1, 1280, 720);
    auto dark = [&](Vec2 at) { return render_test::near(shot.atCanvas(at), {0, 0, 0, 1}, 0.06f); };
    Vec2 c = canvas * 0.5f;
    float lens = canvas.y * 0.5f * 0.97f;
    // Black beyond the circle, also above and below the lens's sides where a square mask
    // would leave the view; the view inside it.
    for (Vec2 outside : {c + Vec2(lens * 0.75f, lens * 0.75f),
                         c + Vec2(-lens * 0.75f, -lens * 0.75f), c + Vec2(lens + 20, 0)})
        EXPECT_TRUE(dark(outside)) << outside.x << "," << outside.y;
    for (Vec2 inside : {c + Vec2(lens * 0.45f, lens * 0.3f), c + Vec2(-lens * 0.3f, -lens * 0.45f)})
        EXPECT_FALSE(dark(inside)) << inside.x << "," << inside.y;
    // The soft rim: darker near the edge than halfway out, on the same ray.
    auto brightness = [&](Vec2 at) {
        Color p = shot.atCanvas(at);
        return p.r + p.g + p.b;
    };
    const Vec2 diagonal = glm::normalize(Vec2(1, -1)); // off the hairs
    EXPECT_LT(brightness(c + diagonal * lens * 0.95f),
              brightness(c + diagonal * lens * 0.5f) * 0.8f);
    // Mil-dots down the vertical hair: each darker than the view beside it, and the hair
    // between two dots lighter than the dots.
    float mil = lens * 0.1f;
    int dots = 0, gaps = 0;
    for (int i = 1; i <= 4; ++i) {
        float onDot = brightness(c + Vec2(0, -i * mil));
        dots += onDot < 0.6f * brightness(c + Vec2(mil * 0.5f, -i * mil)) ? 1 : 0;
        gaps += brightness(c + Vec2(0, -(i + 0.5f) * mil)) > onDot * 1.3f ? 1 : 0;
    }
    EXPECT_GE(dots, 3);
    EXPECT_GE(gaps, 3);
    // Nothing of the HUD over the lens but the zoom slider and the buttons.
    for (const render::UiItem& item : ui.items()) {
        if (item.kind == render::SpriteKind::Scope || item.kind == render::SpriteKind::Rounded ||
            item.kind == render::SpriteKind::Disc || item.color.a <= 0.05f)
            continue;
        Vec2 nearest = glm::clamp(c, item.rect.min, item.rect.max);
        bool overLens = glm::distance(nearest, c) < lens * 0.95f;
        EXPECT_FALSE(overLens && item.kind == render::SpriteKind::Text)
            << "text over the lens: " << item.text;
    }
}

// The main menu (with no daily reward waiting, which would cover it) and the weapon shop.
TEST_F(ScreenshotTest, MenuAndShopShowTheirButtonsOverTheGround) {
    t->setPrefs(engine::PreferenceStore::inMemory());
    t->prefs().setString("LastRewarded", std::to_string(game::localclock::now(t.world())));
    t->system<engine::AudioClips>();
    for (const char* scene : {"data/scenes/MainMenu.json", "data/scenes/Inventory.json"}) {
        t.loadScene(scene);
        SCOPED_TRACE(scene);
        expectScene(shoot(1));
    }
}

TEST_F(ScreenshotTest, VehicleCourseShowsTheRoadAheadAndTheDrivingHud) {
    t->setPrefs(engine::PreferenceStore::inMemory());
    t->system<engine::AudioClips>();
    t->system<engine::Scenes>().load("JungleCar");
    Picture shot = shoot(1);
    expectScene(shot);
    // The first checkpoint's yellow banner stands over the road ahead.
    const engine::SceneObject* gate = t->findByPath("Course/Checkpoints/Checkpoint0");
    const Vec3 v = camera().worldToViewport(gate->position() + Vec3(0, 4.6f, 0));
    ASSERT_GT(v.z, 0) << "the gate is ahead";
    EXPECT_TRUE(
        render_test::sameHue(shot.atCanvas(Vec2(v) * canvas), {0.95f, 0.75f, 0.1f, 1}, 0.08f));
}

TEST_F(ScreenshotTest, WaveHuntShowsSkyGroundAndItsHud) {
    t->setPrefs(engine::PreferenceStore::inMemory());
    t->system<engine::AudioClips>();
    t->system<engine::Scenes>().load("Jungle");
    expectScene(shoot(1.0));
}

} // namespace

TEST_F(ScreenshotTest, AToastFloatsNearTheBottomForItsTime) {
    t.loadScene("tests/render/data/RenderProbe.json");
    game::MobileToast::Show("Sorry, No Internet Connection!", true);
    Picture shot = shoot(0.2);
    if (const char* keep = std::getenv("HUNT_KEEP_SHOT"))
        std::filesystem::copy_file(t.dataDir() / "shot.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
    // The box's dark face left of its text, and white text in its middle.
    Color face = shot.atCanvas({650, 188});
    EXPECT_LT(std::max({face.r, face.g, face.b}), 0.25f);
    int white = 0;
    for (float x = 700; x < 1220; x += 2)
        white += render_test::near(shot.atCanvas({x, 188}), {1, 1, 1, 1}, 0.15f);
    EXPECT_GT(white, 3) << "no toast text";
    Picture later = shoot(3.5); // a long toast lasts 3.5 s
    EXPECT_FALSE(render_test::near(later.atCanvas({650, 188}), face, 0.02f));
}

TEST_F(ScreenshotTest, TheNetworksBannerAndFullScreenCardAreDrawn) {
    t.loadScene("tests/render/data/RenderProbe.json");
    auto& admob = sdk::AdNetworks::of(t.world()).admob();
    int banner = admob.createBanner(sdk::AdKind::Banner, "banner-unit", 1, {}, true);
    admob.loadBanner(banner);
    int video = admob.load(sdk::AdKind::Rewarded, "rewarded-unit", {});
    Picture withBanner = shoot(0.7);
    EXPECT_TRUE(render_test::near(withBanner.atCanvas({100, 60}), {0.98f, 0.85f, 0.3f, 1}, 0.03f))
        << "a banner strip along the bottom";
    admob.show(video);
    Picture card = shoot(0.2);
    EXPECT_TRUE(render_test::near(card.atCanvas({400, 300}), {0.95f, 0.95f, 0.97f, 1}, 0.03f))
        << "the ad's card in the middle";
    EXPECT_LT(card.atCanvas({100, 1000}).g, 0.1f) << "the game darkened around it";
}
