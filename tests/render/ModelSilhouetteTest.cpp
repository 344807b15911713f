// Models made from data as a player sees them, drawn under Xvfb: what an animal adds to the
// picture (the pixels that change when it is shown) must have its outline, its colours and its
// pose, and a scoped animal must fill the crosshair.
#include "engine/graphics/Camera.h"
#include "engine/ui/Slider.h"
#include "render/ScreenshotTaker.h"
#include "tests/render/Picture.h"
#include "tests/render/SniperWorld.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

namespace {

using render_test::Picture;

constexpr int kWidth = 640, kHeight = 360;

// The pixels where two pictures of the same view differ, and their bounding box.
struct Silhouette {
    Silhouette(const Picture& with, const Picture& without) : width(with.width()) {
        mask.assign(std::size_t(with.width() * with.height()), 0);
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                if (render_test::near(with.at(x, y), without.at(x, y), 0.02f)) continue;
                mask[std::size_t(y * width + x)] = 1;
                ++pixels;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    bool on(int x, int y) const { return mask[std::size_t(y * width + x)] != 0; }
    // Separate stretches of the silhouette along a row, and the longest.
    std::pair<int, int> runs(int y) const {
        int count = 0, longest = 0, length = 0;
        for (int x = left; x <= right + 1; ++x) {
            if (x <= right && on(x, y)) {
                ++length;
                continue;
            }
            if (length > 0) ++count;
            longest = std::max(longest, length);
            length = 0;
        }
        return {count, longest};
    }
    int boxWidth() const { return right - left + 1; }
    int boxHeight() const { return bottom - top + 1; }

    std::vector<std::uint8_t> mask;
    int width;
    int pixels = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

class ModelSilhouetteTest : public render_test::XvfbTest {
protected:
    Picture shoot(double seconds, const char* name, int width = kWidth, int height = kHeight) {
        render::ScreenshotOptions o;
        o.file = t.dataDir() / name;
        o.seconds = t->clock().real + seconds;
        o.width = width;
        o.height = height;
        std::string problem;
        EXPECT_TRUE(render::captureScreenshot(
            t.world(), o, [this](double dt) { t->step(dt); }, problem))
            << problem;
        return Picture(o.file);
    }
    // The same view with and without `object`.
    Silhouette silhouetteOf(engine::SceneObject& object, double seconds, int width = kWidth,
                            int height = kHeight) {
        object.setActive(true);
        Picture with = shoot(seconds, "with.png", width, height);
        object.setActive(false);
        Picture without = shoot(0.01, "without.png", width, height);
        object.setActive(true);
        return Silhouette(with, without);
    }

    testing_support::TestWorld t;
};

TEST_F(ModelSilhouetteTest, AStandingDeerShowsItsBodyOnFourLegsInItsOwnColours) {
    t.loadScene("tests/render/data/ModelGallery.json");
    engine::SceneObject& deer = *t->findByName("Deer");
    Silhouette s = silhouetteOf(deer, 0.1);
    ASSERT_GT(s.pixels, 2000) << "no deer drawn";
    // About as tall as it is long, seen from the side (a deer of 2.1 m by 2.1 m, nose to tail).
    float aspect = float(s.boxWidth()) / float(s.boxHeight());
    EXPECT_GT(aspect, 0.8f);
    EXPECT_LT(aspect, 1.3f);
    // Through the lowest quarter the legs stand apart; across the middle of the body, one mass.
    int legRows = 0, apart = 0;
    for (int y = s.bottom - s.boxHeight() / 4; y < s.bottom - 3; ++y, ++legRows)
        apart += s.runs(y).first >= 2;
    EXPECT_GT(apart * 10, legRows * 8) << apart << " of " << legRows << " leg rows";
    int bodyRow = s.bottom - int(0.5f * float(s.boxHeight()));
    EXPECT_GT(s.runs(bodyRow).second, s.boxWidth() * 2 / 5);
    // Brown: red over green over blue, however lit, on most of it.
    Picture with = shoot(0.01, "deer.png");
    int brown = 0;
    for (int y = s.top; y <= s.bottom; ++y)
        for (int x = s.left; x <= s.right; ++x) {
            if (!s.on(x, y)) continue;
            engine::Color c = with.at(x, y);
            brown += c.r > c.g && c.g > c.b;
        }
    EXPECT_GT(brown * 10, s.pixels * 8) << brown << " of " << s.pixels << " pixels are brown";
}

TEST_F(ModelSilhouetteTest, ADeadDeerLiesOnTheGround) {
    t.loadScene("tests/render/data/ModelGallery.json");
    Silhouette standing = silhouetteOf(*t->findByName("Deer"), 0.1);
    t->findByName("Deer")->setActive(false);
    Silhouette lying = silhouetteOf(*t->findByPath("DeadDeer"), 1.0);
    ASSERT_GT(lying.pixels, 500);
    EXPECT_LT(lying.boxHeight() * 2, standing.boxHeight());
    EXPECT_GE(lying.bottom, standing.bottom - 4) << "it should lie on the ground";
}

TEST_F(ModelSilhouetteTest, AScopedAnimalFillsTheCrosshair) {
    render_test::loadSniperScene(t);
    t.runFor(1.0);
    auto& rifle = *t->findFirst<game::SniperControllerScrip>();
    rifle.SetPositionScope();
    t.runFor(1.5);
    rifle.Slider->value = 0; // the narrowest view
    engine::Vec3 eye = engine::Camera::active(t.world())->object().position();
    game::DeerEnemyAI* nearest = nullptr;
    for (game::DeerEnemyAI* a : t->findAll<game::DeerEnemyAI>())
        if (!a->Died && (!nearest || glm::length(a->object().position() - eye) <
                                         glm::length(nearest->object().position() - eye)))
            nearest = a;
    ASSERT_NE(nearest, nullptr);
    EXPECT_GT(glm::length(nearest->object().position() - eye), 40.0f);
    rifle.AimAt(&nearest->object());
    Silhouette s = silhouetteOf(nearest->object(), 0.05, 1280, 720);
    // The reticle's lines and dot hide the very centre: around it, the animal shows on both
    // sides of the vertical line.
    int left = 0, right = 0;
    for (int y = 360 - 12; y <= 360 + 12; ++y)
        for (int x = 640 - 12; x <= 640 + 12; ++x)
            if (s.on(x, y)) (x < 640 ? left : right) += 1;
    EXPECT_GT(left, 15) << "the crosshair is not on the animal";
    EXPECT_GT(right, 15) << "the crosshair is not on the animal";
}

} // namespace
