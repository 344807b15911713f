// The 3D view drawn at the renderer's scene scale and stretched over the window shows the same
// picture as at full resolution, only softer: same place, same shape, same colours, and the UI
// drawn over it where it belongs.
#include "render/Renderer.h"
#include "tests/render/OffscreenView.h"
#include "tests/render/XvfbTest.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

constexpr int kScaledWidth = 640, kScaledHeight = 360;

class ScaledViewTest : public render_test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view.emplace(kScaledWidth, kScaledHeight);
    }
    std::vector<unsigned char> draw(render::Renderer& renderer) {
        return view->draw(renderer, t.world(), render::HelpMode::Open);
    }

    testing_support::TestWorld t;
    std::optional<render_test::OffscreenView> view;
};

TEST_F(ScaledViewTest, TheScaledViewIsTheFullViewSoftened) {
    ASSERT_LT(render::kSceneScale, 1.0f);
    t.loadScene("tests/render/data/ModelGallery.json");
    t.step();
    render::Renderer full(1), scaled(render::kSceneScale);
    std::vector<unsigned char> sharp = draw(full), soft = draw(scaled);
    ASSERT_EQ(sharp.size(), soft.size());
    // Softened edges differ a little; a view drawn at the wrong place, size or shape differs
    // over much of the picture.
    double total = 0;
    int far = 0;
    for (std::size_t i = 0; i < sharp.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) {
            int d = std::abs(int(sharp[i + c]) - int(soft[i + c]));
            total += d;
            far += d > 40;
        }
    double pixels = double(kScaledWidth) * kScaledHeight;
    EXPECT_LT(total / (pixels * 3 * 255), 0.02) << "mean difference";
    EXPECT_LT(far / (pixels * 3), 0.03) << "share of values far apart";
}

} // namespace
