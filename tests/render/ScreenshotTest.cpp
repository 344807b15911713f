// Pictures of scenes drawn by the window's renderer under Xvfb with Mesa's software renderer:
// the file has the window's size and shows the sky, the ground and the UI where they belong.
#include "engine/graphics/Camera.h"
#include "engine/graphics/Model.h"
#include "engine/physics/GroundCollider.h"
#include "engine/ui/Canvas.h"
#include "render/GroundMesh.h"
#include "render/ScreenshotTaker.h"
#include "render/SkyColors.h"
#include "render/UiDrawList.h"
#include "tests/render/Picture.h"
#include "tests/render/XvfbDisplay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color;
using engine::Vec2;
using render_test::Picture;

constexpr int kWidth = 640, kHeight = 360;

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = std::make_unique<render_test::XvfbDisplay>(); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!render_test::XvfbDisplay::installed()) GTEST_SKIP() << display_->problem();
        ASSERT_TRUE(display_->running()) << display_->problem();
    }

    // Plays `seconds` of the loaded scene and returns the picture the renderer wrote.
    Picture shoot(double seconds) {
        render::ScreenshotOptions o;
        o.file = world_.dataDir() / "shot.png";
        o.seconds = seconds;
        o.width = kWidth;
        o.height = kHeight;
        std::string problem;
        bool written = render::captureScreenshot(
            world_.world(), o, [this](double dt) { world_->step(dt); }, problem);
        EXPECT_TRUE(written) << problem;
        return Picture(o.file);
    }

    Vec2 canvasSize() const { return engine::Canvas::sizeFor(Vec2(kWidth, kHeight)); }

    // Sky: points along the top that no UI covers show the sky colour of their view ray.
    void expectSky(const Picture& shot, const render::UiDrawList& ui) {
        engine::Camera* camera = engine::Camera::active(world_.world());
        ASSERT_NE(camera, nullptr);
        render::SkyColors sky = render::SkyColors::from(camera->clearColor);
        int checked = 0, matching = 0;
        for (float x = 0.05f; x < 1; x += 0.1f) {
            Vec2 canvas{x * canvasSize().x, canvasSize().y - 6};
            if (covered(ui, canvas)) continue;
            Vec2 viewport = canvas / canvasSize();
            Color expected = sky.along(camera->viewportRay(viewport).direction);
            ++checked;
            matching += render_test::near(shot.atCanvas(canvas), expected, 0.05f);
        }
        ASSERT_GT(checked, 0) << "the UI covers the whole top of the picture";
        EXPECT_GE(matching * 2, checked) << matching << " of " << checked << " sky points match";
    }

    // Ground: points along the bottom that no UI covers have the ground's hue, however lit.
    void expectGround(const Picture& shot, const render::UiDrawList& ui, Color ground) {
        int checked = 0, matching = 0;
        for (float x = 0.05f; x < 1; x += 0.1f) {
            Vec2 canvas{x * canvasSize().x, 8};
            if (covered(ui, canvas)) continue;
            ++checked;
            matching += render_test::sameHue(shot.atCanvas(canvas), ground, 0.05f);
        }
        ASSERT_GT(checked, 0) << "the UI covers the whole bottom of the picture";
        EXPECT_GE(matching * 2, checked) << matching << " of " << checked << " ground points match";
    }

    // UI: the centre of every opaque image that nothing drawn later covers shows its colour.
    void expectUi(const Picture& shot, const render::UiDrawList& ui) {
        int checked = 0;
        const auto& items = ui.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const render::UiItem& item = items[i];
            bool opaque =
                item.color.a >= 0.999f && item.fill >= 1 &&
                (item.kind == render::SpriteKind::Solid || item.kind == render::SpriteKind::Disc ||
                 item.kind == render::SpriteKind::Rounded);
            Vec2 centre = item.rect.center();
            if (!opaque || glm::any(glm::lessThan(item.rect.size(), Vec2(20))) ||
                coveredAfter(ui, i, centre))
                continue;
            ++checked;
            EXPECT_TRUE(render_test::near(shot.atCanvas(centre), item.color, 0.02f))
                << "UI image at " << centre.x << "," << centre.y;
        }
        EXPECT_GT(checked, 0) << "no opaque UI image to check";
    }

    static bool coveredAfter(const render::UiDrawList& ui, std::size_t index, Vec2 point) {
        for (std::size_t i = index + 1; i < ui.items().size(); ++i)
            if (ui.items()[i].rect.contains(point)) return true;
        return false;
    }
    static bool covered(const render::UiDrawList& ui, Vec2 point) {
        for (const render::UiItem& item : ui.items())
            if (item.rect.contains(point) && item.color.a > 0) return true;
        return false;
    }

    // The ground's colour: its model's, else what the renderer gives a bare ground collider.
    Color groundColor() {
        auto* ground = world_->findFirst<engine::GroundCollider>();
        if (!ground) return render::kGroundColor;
        if (auto* model = ground->object().get<engine::Model>()) return model->color;
        return render::kGroundColor;
    }

    void expectScene(const Picture& shot) {
        ASSERT_EQ(shot.width(), kWidth);
        ASSERT_EQ(shot.height(), kHeight);
        EXPECT_GT(shot.distinctColors(), 100u) << "the picture is (nearly) uniform";
        render::UiDrawList ui;
        ui.collect(world_.world(), canvasSize());
        expectSky(shot, ui);
        expectGround(shot, ui, groundColor());
        expectUi(shot, ui);
    }

    static std::unique_ptr<render_test::XvfbDisplay> display_;
    testing_support::TestWorld world_;
};

std::unique_ptr<render_test::XvfbDisplay> ScreenshotTest::display_;

TEST_F(ScreenshotTest, ProbeSceneShowsSkyGroundAndUi) {
    world_.loadScene("tests/render/data/RenderProbe.json");
    Picture shot = shoot(0.5);
    expectScene(shot);
    // The title is white text on the sky: some of its pixels are white.
    int white = 0;
    for (float x = 560; x < 1360; x += 2)
        white += render_test::near(shot.atCanvas({x, 1000}), {1, 1, 1, 1}, 0.1f);
    EXPECT_GT(white, 3) << "no text drawn";
}

} // namespace
