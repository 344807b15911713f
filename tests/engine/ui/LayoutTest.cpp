/*
 * Checks how anchors, pivot, position and size become canvas rectangles, how the canvas follows
 * the window's aspect, and when two rectangles overlap. Elements are made through UiWorld and
 * their rectangles read back with no step in between. Coordinates start at the bottom-left corner
 * and y grows upwards.
 */
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine::uitest {
namespace {

// Compares with a tolerance of 0.001, since the corners come from float products of anchors,
// pivots and sizes.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct LayoutCase {
    const char* name;
    // Members left out of a case keep the fixture's defaults: anchors and pivot 0.5, position 0,
    // size 100.
    Layout layout;
    Vec2 min, max;
};

TEST(Layout, AnchorsPivotPositionAndSizeOnTheReferenceCanvas) {
    // The size is the anchors' span plus the given size, and the pivot lands on the anchor point
    // plus the position. Stretched with a margin: 1920 - 40 = 1880 wide around the centre, so
    // 20..1900. Pivot {1, 0} at {-60, 40}: the bottom-right corner lands on (900, 580), so the
    // element spans 800..900 by 580..680.
    const LayoutCase cases[] = {
        {"centred", {}, {910, 490}, {1010, 590}},
        {"bottom-left corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .position = {10, 20},
          .size = {200, 100}},
         {10, 20},
         {210, 120}},
        {"top-right corner, inset",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .position = {-10, -10},
          .size = {100, 50}},
         {1810, 1020},
         {1910, 1070}},
        {"stretched with a margin",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}},
         {20, 20},
         {1900, 1060}},
        {"bottom bar stretched across",
         {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 80}},
         {0, 0},
         {1920, 80}},
        {"pivot at the top-left", {.pivot = {0, 1}}, {960, 440}, {1060, 540}},
        {"pivot offset and position",
         {.pivot = {1, 0}, .position = {-60, 40}},
         {800, 580},
         {900, 680}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld ui;
        SceneObject& o = ui.element("E", ui.canvas, c.layout);
        expectRect(o.get<RectTransform>()->rect(), c.min, c.max);
    }
}

TEST(Layout, ChildrenNestInTheNearestLaidOutAncestor) {
    UiWorld ui;
    SceneObject& panel = ui.element("Panel", ui.canvas,
                                    {.anchorMin = {0, 0},
                                     .anchorMax = {0, 0},
                                     .pivot = {0, 0},
                                     .position = {100, 100},
                                     .size = {200, 100}});
    SceneObject& group = ui.w->create("Group", &panel); // no RectTransform of its own
    // Measured against Panel, which spans 100..300 by 100..200: the pivot lands on its corner
    // (300, 200), and 50 x 50 back from there gives (250, 150).
    SceneObject& corner =
        ui.element("Corner", group,
                   {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {50, 50}});
    expectRect(corner.get<RectTransform>()->rect(), {250, 150}, {300, 200});
    expectRect(ui.canvas.get<RectTransform>()->rect(), {0, 0}, {1920, 1080});
}

TEST(Layout, TheCanvasMatchesTheWindowHeightAndWidensOrNarrowsWithItsAspect) {
    UiWorld ui;
    SceneObject& corner = ui.element("Corner", ui.canvas,
                                     {.anchorMin = {1, 1},
                                      .anchorMax = {1, 1},
                                      .pivot = {1, 1},
                                      .position = {-10, -10},
                                      .size = {100, 50}});
    Button& centre = ui.button("Centre", ui.canvas, {100, 100});
    // Resized after the elements exist, so their rectangles must follow the new canvas. The height
    // stays 1080 and the width becomes 1080 x 1024 / 768 = 1440.
    ui.w->system<Input>().setScreenSize({1024, 768}); // 4:3

    Ui& uiSystem = ui.w->system<Ui>();
    expectRect({Vec2(0), uiSystem.canvasSize()}, {0, 0}, {1440, 1080});
    expectRect(corner.get<RectTransform>()->rect(), {1330, 1020}, {1430, 1070});
    // Window pixels scale by 1080 / 768 = 1.40625, so 512 becomes 720 and 384 becomes 540.
    Vec2 middle = Ui::toCanvas({512, 384}, {1024, 768});
    EXPECT_NEAR(middle.x, 720, 1e-3f);
    EXPECT_NEAR(middle.y, 540, 1e-3f);
    EXPECT_EQ(uiSystem.buttonAt(middle), &centre);
    // The centred button now spans 670..770 in x, which leaves 960 outside it.
    EXPECT_EQ(uiSystem.buttonAt({960, 540}), nullptr) << "the reference centre is off-centre now";

    EXPECT_EQ(Canvas::sizeFor({3840, 1080}), Vec2(3840, 1080));
    // A window without a size gives the reference size, as it has no aspect to work from.
    EXPECT_EQ(Canvas::sizeFor({0, 0}), Canvas::kReferenceSize);
}

TEST(Layout, RectanglesOverlapOnlyWhenTheyShareArea) {
    const Rect box{{0, 0}, {10, 10}};
    const struct {
        Rect other;
        bool overlaps;
    } cases[] = {
        {{{5, 5}, {15, 15}}, true},   // a corner inside
        {{{2, 2}, {4, 4}}, true},     // wholly inside
        {{{-5, 4}, {15, 6}}, true},   // a band across
        {{{10, 0}, {20, 10}}, false}, // edge to edge
        {{{11, 11}, {20, 20}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.overlaps(c.other), c.overlaps) << c.other.min.x << "," << c.other.min.y;
        // The answer must not depend on which of the two rectangles is asked.
        EXPECT_EQ(c.other.overlaps(box), c.overlaps);
    }
}
} // namespace
} // namespace engine::uitest
