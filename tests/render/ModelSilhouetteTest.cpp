// Models made from data as a player sees them, drawn under Xvfb: what an animal adds to the
// picture (the pixels that change when it is shown) must have its outline, its colours and its
// pose, a scoped animal must fill the crosshair, a dead one lies on the ground, and the
// wave hunt's dinosaur shot shows a T. rex side-on under the crosshair with its shadow.
#include "app/runner/ScenarioPlayer.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/JsonFile.h"
#include "engine/ui/Canvas.h"
#include "game/field/DinoAi.h"
#include "render/Renderer.h"
#include "tests/render/OffscreenView.h"
#include "tests/render/Picture.h"
#include "tests/render/SniperWorld.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kSilhouetteWidth = 640, kSilhouetteHeight = 360;

// A frame read back from the renderer, RGBA from the top-left.
struct Frame {
    std::vector<unsigned char> rgba;
    engine::Color at(int x, int y) const {
        const unsigned char* p = &rgba[(std::size_t(y) * kSilhouetteWidth + std::size_t(x)) * 4];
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
        mask.assign(std::size_t(kSilhouetteWidth * kSilhouetteHeight), 0);
        for (int y = 0; y < kSilhouetteHeight; ++y)
            for (int x = 0; x < kSilhouetteWidth; ++x) {
                if (near(with.at(x, y), without.at(x, y))) continue;
                mask[std::size_t(y * kSilhouetteWidth + x)] = 1;
                ++pixels;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    bool on(int x, int y) const { return mask[std::size_t(y * kSilhouetteWidth + x)] != 0; }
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
        view.emplace(kSilhouetteWidth, kSilhouetteHeight);
        renderer.emplace();
    }
    void run(double seconds) {
        double until = t->clock().real + seconds;
        while (t->clock().real < until - 1e-9) {
            t.step();
            renderer->track(t.world());
        }
    }
    // Plays the scenario in `file` (from the source tree), the renderer following every frame.
    void play(const std::string& file) {
        runner::Scenario scenario = runner::readScenario(
            engine::readTextFile(testing_support::TestWorld::sourceDir() / file), file);
        if (scenario.seed) t->random().reseed(*scenario.seed);
        if (scenario.scene) t->system<engine::Scenes>().load(*scenario.scene);
        runner::ScenarioPlayer player(t.world(), [this] {
            t.step();
            renderer->track(t.world());
        });
        ASSERT_TRUE(player.play(scenario.steps));
        ASSERT_FALSE(player.failed());
    }
    Frame draw() { return {view->draw(*renderer, t.world())}; }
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
    std::optional<render_test::OffscreenView> view;
    std::optional<render::Renderer> renderer;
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
    const int cx = kSilhouetteWidth / 2, cy = kSilhouetteHeight / 2;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x)
            if (s.on(x, y)) (x < cx ? left : right) += 1;
    EXPECT_GT(left, 5) << "the crosshair is not on the animal";
    EXPECT_GT(right, 5) << "the crosshair is not on the animal";
}

TEST_F(ModelSilhouetteTest, TheWaveHuntsDinosaurShotShowsATRexSideOnUnderTheCrosshair) {
    t->setPrefs(engine::PreferenceStore::inMemory());
    t->system<engine::AudioClips>();
    play("tests/render/data/jungle_dinosaurs.json");
    if (HasFatalFailure()) return;
    run(0.5);
    auto* rex = t->findFirst<game::DinoAi>();
    ASSERT_NE(rex, nullptr);
    EXPECT_NE(rex->object().name().find("TRex"), std::string::npos) << rex->object().name();
    engine::SceneObject& animal = rex->object();
    // The HUD's crosshair turns red over an enemy: without the HUD only the scene differs.
    for (engine::Canvas* canvas : t->findAll<engine::Canvas>())
        canvas->object().setActive(false);
    Frame with = draw();
    animal.setActive(false);
    Frame without = draw();
    animal.setActive(true);

    // What the animal adds: its body, and its shadow (the ground, only darker).
    Silhouette all(with, without);
    int body = 0, shadow = 0, brown = 0;
    int left = kSilhouetteWidth, right = -1, top = kSilhouetteHeight, bottom = -1;
    for (int y = 0; y < kSilhouetteHeight; ++y)
        for (int x = 0; x < kSilhouetteWidth; ++x) {
            if (!all.on(x, y)) continue;
            engine::Color a = with.at(x, y), b = without.at(x, y);
            if (render_test::sameHue(a, b, 0.03f) && a.r + a.g + a.b < b.r + b.g + b.b) {
                ++shadow;
                continue;
            }
            ++body;
            brown += a.r > a.b && a.r >= a.g * 0.95f;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GT(body, 400) << "no dinosaur drawn";
    // Side-on, from the snout to the tail it is far longer than it is tall.
    EXPECT_GT(right - left, (bottom - top) * 13 / 10);
    EXPECT_GT(brown * 10, body * 7) << brown << " of " << body << " pixels in its browns";
    EXPECT_GT(shadow, body / 20) << "it casts no shadow";
    // The crosshair lies on its body.
    int onIt = 0;
    for (int y = kSilhouetteHeight / 2 - 6; y <= kSilhouetteHeight / 2 + 6; ++y)
        for (int x = kSilhouetteWidth / 2 - 6; x <= kSilhouetteWidth / 2 + 6; ++x)
            onIt += all.on(x, y);
    EXPECT_GT(onIt, 20) << "the crosshair is not on the dinosaur";
}

} // namespace
