// Pictures of scenes drawn by the window's renderer under Xvfb with Mesa's software renderer:
// the file has the window's size and shows the sky, the ground and the UI where they belong.
#include "engine/graphics/Camera.h"
#include "engine/physics/GroundCollider.h"
#include "engine/ui/Canvas.h"
#include "game/sniper/BulletScript.h"
#include "render/Shortcuts.h"
#include "render/SkyColors.h"
#include "render/UiDrawList.h"
#include "render/sky/SceneLight.h"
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

constexpr int kWidth = 640, kHeight = 360;

class ScreenshotTest : public render_test::XvfbTest {
protected:
    // Plays `seconds` more of the loaded scene and returns the picture the renderer wrote.
    Picture shoot(double seconds, int width = kWidth, int height = kHeight) {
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
    rifle.AimAt(&render_test::liveAnimal(t.world())->object());
    ASSERT_NE(render::trigger(t.world(), render::Action::Fire), nullptr);
    ASSERT_TRUE(t.runUntil([&] { return t->findFirst<game::BulletScript>() != nullptr; }, 5));
    Picture shot = shoot(0.2);
    ASSERT_NE(&camera(), rifleCamera) << "the bullet camera should have taken over";
    expectScene(shot, false);
}

} // namespace
