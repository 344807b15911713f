// The ground under Xvfb while its colour is still being baked: the first frames colour it per
// pixel, and the frame drawn once the bake is done must look the same, so that a level's ground
// never changes before the player's eyes.
#include "render/Renderer.h"
#include "tests/render/OffscreenView.h"
#include "tests/render/XvfbTest.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBakeLookWidth = 480, kBakeLookHeight = 270, kBakeLookBlock = 15;

// Level ground from the feet to the horizon across the edge of a plane's tile (z = 0), and a
// field rising in two slopes (35 and 39 degrees) ahead.
constexpr const char* kGroundScene = R"({"objects": [
  {"name": "Eye", "transform": {"position": [0, 6, -30], "rotation": [12, 0, 0]},
   "components": [{"class": "Camera", "fields": {"farClip": 600}}]},
  {"name": "Ground", "components": [{"class": "GroundCollider"}]},
  {"name": "Hill", "transform": {"position": [-60, -0.5, 40]},
   "components": [{"class": "GroundCollider", "fields": {"resolution": 3, "size": [120, 40],
                   "heights": [0, 0, 0, 14, 14, 14, 30, 30, 30]}}]},
  {"name": "Sun", "components": [{"class": "Sun", "fields": {"timeOfDay": 15}}]}]})";

// The mean colour of each block of kBakeLookBlock x kBakeLookBlock pixels, 0..1 per channel.
std::vector<engine::Vec3> blockMeans(const std::vector<unsigned char>& rgba) {
    std::vector<engine::Vec3> out;
    for (int by = 0; by < kBakeLookHeight; by += kBakeLookBlock)
        for (int bx = 0; bx < kBakeLookWidth; bx += kBakeLookBlock) {
            engine::Vec3 sum(0);
            for (int y = by; y < by + kBakeLookBlock; ++y)
                for (int x = bx; x < bx + kBakeLookBlock; ++x) {
                    const unsigned char* p =
                        &rgba[(std::size_t(y) * kBakeLookWidth + std::size_t(x)) * 4];
                    sum += engine::Vec3(p[0], p[1], p[2]);
                }
            out.push_back(sum / (255.0f * kBakeLookBlock * kBakeLookBlock));
        }
    return out;
}

class GroundBakeLookTest : public render_test::XvfbTest {};

TEST_F(GroundBakeLookTest, TheFirstFrameBeforeTheBakeLooksLikeTheBakedOnes) {
    testing_support::TestWorld t;
    t.loadSceneJson(kGroundScene);
    render_test::OffscreenView view(kBakeLookWidth, kBakeLookHeight);
    render::Renderer renderer;
    std::vector<unsigned char> first = view.draw(renderer, t.world());
    renderer.track(t.world()); // a frame not shown finishes the bake
    std::vector<unsigned char> baked = view.draw(renderer, t.world());

    // Pixel by pixel the two differ (filtered texels against exact noise); block by block, at
    // the scale of the patches of dirt and rock, they must not.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        differing += std::abs(int(first[i]) - int(baked[i])) > 2;
    EXPECT_GT(differing, first.size() / 100) << "the first frame was coloured per pixel";
    std::vector<engine::Vec3> a = blockMeans(first), b = blockMeans(baked);
    float worst = 0, total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        engine::Vec3 d = glm::abs(a[i] - b[i]);
        worst = std::max({worst, d.r, d.g, d.b});
        total += (d.r + d.g + d.b) / 3;
    }
    EXPECT_LT(worst, 0.03f) << "the largest change of a block's colour";
    EXPECT_LT(total / float(a.size()), 0.004f) << "the mean change";
}

} // namespace
