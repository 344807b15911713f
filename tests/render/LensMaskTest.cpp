// Beyond a scope's lens the view is marked as taken in the depth buffer before the scene is
// drawn, so nothing is shaded there; the lens itself, to its very edge, stays open.
#include "render/LensMask.h"
#include "render/RenderTarget.h"
#include "render/Window.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

constexpr int kMaskWidth = 640, kMaskHeight = 360;

class LensMaskTest : public render_test::XvfbTest {};

TEST_F(LensMaskTest, OnlyTheLensIsLeftOpenWithinItsBox) {
    render::Window window(render::hiddenWindow(kMaskWidth, kMaskHeight));
    render::RenderTarget target(kMaskWidth, kMaskHeight);
    target.bind();
    render::LensView lens;
    lens.centre = {320, 180};
    lens.radius = {150, 150};
    lens.box = {165, 25, 310, 310};
    glClearDepth(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(lens.box.x, lens.box.y, lens.box.width, lens.box.height);
    render::LensMask().draw(lens, kMaskWidth, kMaskHeight);
    glDisable(GL_SCISSOR_TEST);
    std::vector<float> depth(std::size_t(kMaskWidth * kMaskHeight));
    glReadPixels(0, 0, kMaskWidth, kMaskHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    auto open = [&](Vec2 p) { return depth[std::size_t(int(p.y) * kMaskWidth + int(p.x))] > 0.5f; };

    EXPECT_TRUE(open(lens.centre));
    for (int step = 0; step < 48; ++step) {
        float angle = float(step) * 0.1309f; // all round, on and between the mask's corners
        Vec2 towards(std::cos(angle), std::sin(angle));
        EXPECT_TRUE(open(lens.centre + towards * 148.0f)) << "inside the rim at " << angle;
        EXPECT_FALSE(open(lens.centre + towards * 153.0f)) << "beyond the rim at " << angle;
    }
    for (Vec2 corner : {Vec2(166, 26), Vec2(473, 333), Vec2(166, 333), Vec2(473, 26)})
        EXPECT_FALSE(open(corner)) << corner.x << "," << corner.y;
    for (Vec2 beside : {Vec2(100, 180), Vec2(600, 20)})
        EXPECT_TRUE(open(beside)) << "outside the box " << beside.x << "," << beside.y;
}

} // namespace
