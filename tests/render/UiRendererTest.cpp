// The UI pass draws each built-in sprite in its shape and colour, cut to its fill, blended over
// what lies under it where it is translucent; a scope is black all around its lens.
#include "render/UiRenderer.h"
#include "render/RenderTarget.h"
#include "render/TextCache.h"
#include "render/Window.h"
#include "tests/render/Picture.h"
#include "tests/render/XvfbTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using render::SpriteKind;

// A third of the canvas each way. at() divides by that same 3, so the two have to change together.
constexpr int kUiWidth = 640, kUiHeight = 360; // a 1920 x 1080 canvas

// Draws a list once and keeps its pixels, so that a test can ask for many points afterwards.
// draw() has to run before at(), since pixels_ is empty until then.
class UiRendererTest : public render_test::XvfbTest {
protected:
    // The pixels `list` draws over black.
    void draw(const render::UiDrawList& list) {
        // Made before the target and the GL calls, which need a current context; as the first
        // local it is also destroyed last.
        render::Window window(render::hiddenWindow(kUiWidth, kUiHeight));
        render::RenderTarget target(kUiWidth, kUiHeight);
        target.bind();
        // A known background: points a sprite leaves out read as black, and translucent colours
        // blend over black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        render::TextCache text;
        render::UiRenderer(text).draw(list, kUiWidth, kUiHeight);
        pixels_ = render::readPixels(kUiWidth, kUiHeight);
    }
    // The colour where a canvas point shows.
    Color at(Vec2 canvasPoint) const {
        // Canvas y grows upwards while the rows run from the top: 960, 540 gives x 320 and y 359 -
        // 180 = 179. Points must stay below 1920 and 1080, or the index leaves its row or the
        // buffer.
        int x = int(canvasPoint.x / 3), y = kUiHeight - 1 - int(canvasPoint.y / 3);
        // Four bytes a pixel, row after row; the fourth is not read, and the result's alpha is set
        // to 1.
        const unsigned char* p = &pixels_[(std::size_t(y) * kUiWidth + std::size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }

private:
    std::vector<unsigned char> pixels_;
};

TEST_F(UiRendererTest, EachSpriteInItsShapeColourAndFill) {
    constexpr Color kBlack{0, 0, 0, 1};
    // The points sit where a wrong shape would show. The disc's 0.05, 0.05 is about 0.64 from the
    // centre, beyond its radius of 0.5. The quarter disc is lit at the upper right but not at the
    // upper left or lower right, which fixes both its start at the top and its clockwise
    // direction.
    const struct {
        const char* what;
        SpriteKind kind;
        Color color;
        float fill;
        engine::FillMethod method;
        // Points of the 300 x 300 item (0..1 from its bottom-left) and the colour each shows.
        std::vector<std::pair<Vec2, Color>> expected;
    } cases[] = {
        {"an opaque rectangle",
         SpriteKind::Solid,
         {1, 0, 0, 1},
         1,
         engine::FillMethod::Horizontal,
         {{{0.5f, 0.5f}, {1, 0, 0, 1}}, {{0.05f, 0.95f}, {1, 0, 0, 1}}}},
        {"a translucent rectangle",
         SpriteKind::Solid,
         {0, 0, 1, 0.5f},
         1,
         engine::FillMethod::Horizontal,
         {{{0.5f, 0.5f}, {0, 0, 0.5f, 1}}}},
        {"a disc",
         SpriteKind::Disc,
         {1, 1, 1, 1},
         1,
         engine::FillMethod::Horizontal,
         {{{0.5f, 0.5f}, {1, 1, 1, 1}}, {{0.05f, 0.05f}, kBlack}}},
        {"a ring",
         SpriteKind::Ring,
         {1, 1, 1, 1},
         1,
         engine::FillMethod::Horizontal,
         {{{0.5f, 0.5f}, kBlack}, {{0.94f, 0.5f}, {1, 1, 1, 1}}, {{0.02f, 0.02f}, kBlack}}},
        {"a rounded panel",
         SpriteKind::Rounded,
         {0, 1, 0, 1},
         1,
         engine::FillMethod::Horizontal,
         {{{0.5f, 0.5f}, {0, 1, 0, 1}}, {{0.5f, 0.97f}, {0, 1, 0, 1}}, {{0.005f, 0.005f}, kBlack}}},
        {"a crosshair",
         SpriteKind::Crosshair,
         {1, 1, 0, 1},
         1,
         engine::FillMethod::Horizontal,
         {{{0.5f, 0.5f}, {1, 1, 0, 1}},
          {{0.5f, 0.8f}, {1, 1, 0, 1}},
          {{0.5f, 0.6f}, kBlack},
          {{0.2f, 0.2f}, kBlack}}},
        {"a quarter filled across",
         SpriteKind::Solid,
         {0, 1, 0, 1},
         0.25f,
         engine::FillMethod::Horizontal,
         {{{0.1f, 0.5f}, {0, 1, 0, 1}}, {{0.6f, 0.5f}, kBlack}}},
        {"half filled upwards",
         SpriteKind::Rounded,
         {0, 1, 1, 1},
         0.5f,
         engine::FillMethod::Vertical,
         {{{0.5f, 0.25f}, {0, 1, 1, 1}}, {{0.5f, 0.75f}, kBlack}}},
        {"a disc a quarter round from the top",
         SpriteKind::Disc,
         {1, 0, 1, 1},
         0.25f,
         engine::FillMethod::Radial360,
         {{{0.65f, 0.65f}, {1, 0, 1, 1}}, {{0.35f, 0.65f}, kBlack}, {{0.65f, 0.35f}, kBlack}}},
    };
    render::UiDrawList list;
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Five items a row, with gaps of 80 so that none covers its neighbour: the sixth, i = 5,
        // starts at 30, 540. Two rows end at 840; a third would start at 1020 and run over the
        // canvas top at 1080, so ten cases is the limit.
        Vec2 min{30 + 380 * float(i % 5), 60 + 480 * float(i / 5)};
        rects.push_back({min, min + Vec2(300)});
        list.addRect(rects.back(), cases[i].color, cases[i].kind);
        // addRect() takes no fill, so it is set on the item just added, before the next one
        // becomes the last.
        list.items().back().fill = cases[i].fill;
        list.items().back().fillMethod = cases[i].method;
    }
    draw(list);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        for (auto [point, colour] : cases[i].expected) {
            // For the crosshair, the sixth item, the point 0.5, 0.8 becomes canvas point 180, 780.
            Color shown = at(rects[i].min + point * rects[i].size());
            // The tolerance takes up the rounding to bytes: a half blue reads back as 127 or 128
            // of 255, not as exactly 0.5.
            EXPECT_TRUE(render_test::near(shown, colour, 0.03f))
                << cases[i].what << " at " << point.x << "," << point.y << ": " << shown.r << " "
                << shown.g << " " << shown.b;
        }
}

TEST_F(UiRendererTest, AScopeIsBlackAllAroundItsLensAndShowsWhatLiesUnderIt) {
    render::UiDrawList list;
    // Red under the scope, so that a point seen through the lens differs from the scope's black.
    list.addRect({{0, 0}, {1920, 1080}}, {1, 0, 0, 1});
    list.addRect({{0, 0}, {1920, 1080}}, {0, 0, 0, 1}, SpriteKind::Scope);
    draw(list);
    const Vec2 centre{960, 540};
    // The lens radius is a fraction of half the canvas height, 540, not of its width.
    float lens = 540 * render::kScopeLens;
    // The last point is about 1.06 radii from the centre: inside the square around the lens but
    // outside its circle, so a square opening would fail here.
    for (Vec2 beside : {Vec2(100, 540), Vec2(1800, 100), centre + Vec2(lens + 15, 0),
                        centre + Vec2(lens * 0.75f, -lens * 0.75f)})
        EXPECT_TRUE(render_test::near(at(beside), {0, 0, 0, 1}, 0.03f))
            << beside.x << "," << beside.y;
    // The first point is half a radius out, as 0.3 and 0.4 make 0.5.
    for (Vec2 through : {centre + Vec2(lens * 0.3f, lens * 0.4f), centre - Vec2(lens * 0.4f, 50)})
        EXPECT_TRUE(render_test::near(at(through), {1, 0, 0, 1}, 0.03f))
            << through.x << "," << through.y;
}

} // namespace
