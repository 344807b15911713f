// Models made from data as a player sees them, drawn under Xvfb: what an animal adds to the
// picture (the pixels that change when it is shown) must have its outline, its colours and its
// pose, and a scoped animal must fill the crosshair.
#include "engine/graphics/Camera.h"
#include "tests/render/HiddenView.h"
#include "tests/render/SniperWorld.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kWidth = 640, kHeight = 360;

// A frame read back from the renderer, RGBA from the top-left.
struct Frame {
    std::vector<unsigned char> rgba;
    engine::Color at(int x, int y) const {
        const unsigned char* p = &rgba[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

bool near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) <= 0.02f && std::abs(a.g - b.g) <= 0.02f &&
           std::abs(a.b - b.b) <= 0.02f;
}

// The pixels where two frames of the same view differ, and their bounding box.
struct Silhouette {
    Silhouette(const Frame& with, const Frame& without) {
        mask.assign(std::size_t(kWidth * kHeight), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (near(with.at(x, y), without.at(x, y))) continue;
                mask[std::size_t(y * kWidth + x)] = 1;
                ++pixels;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    bool on(int x, int y) const { return mask[std::size_t(y * kWidth + x)] != 0; }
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
    int pixels = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

// One hidden window for all the frames of a test, the renderer following every step.
class ModelSilhouetteTest : public render_test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view.emplace(kWidth, kHeight);
    }
    void run(double seconds) {
        double until = t->clock().real + seconds;
        while (t->clock().real < until - 1e-9) {
            t.step();
            view->renderer.track(t.world());
        }
    }
    Frame draw() {
        view->draw(t.world());
        return {render::readPixels(kWidth, kHeight)};
    }
    // The same view with and without `object`, after `seconds` more of the scene.
    Silhouette silhouetteOf(engine::SceneObject& object, double seconds) {
        object.setActive(true);
        run(seconds);
        Frame with = draw();
        object.setActive(false);
        Frame without = draw();
        object.setActive(true);
        return Silhouette(with, without);
    }

    testing_support::TestWorld t;
    std::optional<render_test::HiddenView> view;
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
    Frame with = draw();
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
    run(1.0);
    auto& rifle = *t->findFirst<game::SniperControllerScrip>();
    rifle.SetPositionScope();
    run(1.5);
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
    Silhouette s = silhouetteOf(nearest->object(), 0.05);
    // The reticle's lines and dot hide the very centre: around it, the animal shows on both
    // sides of the vertical line.
    int left = 0, right = 0;
    const int cx = kWidth / 2, cy = kHeight / 2;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x)
            if (s.on(x, y)) (x < cx ? left : right) += 1;
    EXPECT_GT(left, 5) << "the crosshair is not on the animal";
    EXPECT_GT(right, 5) << "the crosshair is not on the animal";
}

} // namespace
