// The 3D view is drawn only where the UI lets it show: through the lens of an opaque scope over
// the whole canvas, everywhere otherwise.
#include "render/ViewShownThrough.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::Rect;
using engine::Vec2;
using render::SpriteKind;

TEST(ViewShownThrough, AnOpaqueScopeOverTheCanvasLeavesItsLens) {
    const Vec2 canvas{1920, 1080};
    const Rect whole{{0, 0}, canvas};
    // Only the first case leaves a lens. Each of the others differs from it in one thing, the
    // alpha, the fill, the rectangle or the kind, so each condition is tested alone.
    const struct {
        const char* what;
        SpriteKind kind;
        Rect rect;
        float alpha, fill;
        // A square of the window's height around its middle: 640 - 360 = 280 from the left, 720
        // each way.
        std::optional<render::PixelBox> shown; // the lens's box in a 1280 x 720 window
    } cases[] = {
        {"an opaque scope", SpriteKind::Scope, whole, 1, 1, render::PixelBox{280, 0, 720, 720}},
        {"a scope fading in", SpriteKind::Scope, whole, 0.6f, 1, std::nullopt},
        {"a scope partly filled", SpriteKind::Scope, whole, 1, 0.5f, std::nullopt},
        {"a scope on part of the canvas",
         SpriteKind::Scope,
         {{0, 0}, {1200, 1080}},
         1,
         1,
         std::nullopt},
        {"an opaque panel", SpriteKind::Solid, whole, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        render::UiDrawList list;
        // A small item underneath, so the scope has to be found in a list where it is not alone.
        list.addRect({{100, 100}, {300, 200}}, {1, 1, 1, 1});
        list.addRect(c.rect, {0, 0, 0, c.alpha}, c.kind);
        list.items().back().fill = c.fill;
        std::optional<render::LensView> lens = render::viewShownThrough(list, canvas, 1280, 720);
        // Ends the test on a mismatch, since the checks below read both values.
        ASSERT_EQ(lens.has_value(), c.shown.has_value()) << c.what;
        if (!lens) continue;
        EXPECT_EQ(lens->box.x, c.shown->x) << c.what;
        EXPECT_EQ(lens->box.y, c.shown->y) << c.what;
        EXPECT_EQ(lens->box.width, c.shown->width) << c.what;
        EXPECT_EQ(lens->box.height, c.shown->height) << c.what;
        // Window pixels, not canvas units: half the canvas height, 540, scaled by 720 / 1080 is
        // 360.
        EXPECT_FLOAT_EQ(lens->centre.x, 640) << c.what;
        EXPECT_FLOAT_EQ(lens->centre.y, 360) << c.what;
        EXPECT_FLOAT_EQ(lens->radius.x, 360 * render::kScopeLens) << c.what;
        EXPECT_FLOAT_EQ(lens->radius.y, 360 * render::kScopeLens) << c.what;
    }
    // An empty list gives no lens, which means the view is drawn everywhere.
    EXPECT_FALSE(render::viewShownThrough({}, canvas, 1280, 720)) << "no UI";
}

} // namespace
