// The UI pass draws canvases in order, each tree parents first, with rectangles nested in their
// parents, images with their shown colour, sprite and fill, sliders and texts.
#include "render/UiDrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "tests/render/UiScene.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using render::SpriteKind;
using render::UiItem;
using render_test::UiScene;

TEST(UiDrawList, DrawsParentsUnderChildrenAndCanvasesBySortOrder) {
    UiScene scene;
    // Centred at 960, 540 with size 800 x 400, the panel spans 560..1360 by 340..740.
    auto& panel = scene.element("Panel", *scene.canvas, {960, 540}, {800, 400});
    panel.add<engine::Image>().color = {0, 0, 1, 1};
    // The bar's centre counts from the panel's bottom-left corner: 560 + 100 less half its width
    // of 200 is 560 again, and 340 + 50 less half its height is 340, so both corners coincide.
    auto& bar = scene.element("Bar", panel, {100, 50}, {200, 100});
    auto& barImage = bar.add<engine::Image>();
    barImage.fillAmount = 0.25f;
    barImage.fillMethod = engine::FillMethod::Radial360;
    barImage.sprite = "Circle";
    auto& label = scene.element("Label", panel, {400, 300}, {300, 60}).add<engine::Text>();
    label.setText("Wave 2");
    label.alignment = "left";
    auto& top = scene.w->create("Overlay");
    top.add<engine::Canvas>().sortOrder = 5;
    top.add<engine::RectTransform>();
    // No size is set on this rectangle; the corner expected below equals the screen size given to
    // collect().
    top.add<engine::Image>().sprite = "scope";
    // The overlay's 5 against this 1 puts its image after the whole first tree.
    scene.canvas->get<engine::Canvas>()->sortOrder = 1;

    render::UiDrawList list;
    list.collect(scene.world(), {1920, 1080});
    const auto& items = list.items();
    // Panel, bar, label and overlay; the first canvas has no image of its own and adds no item. An
    // assertion, because the indexing below needs all four.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].color, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(items[0].rect.min, Vec2(560, 340));
    EXPECT_EQ(items[1].rect.min, Vec2(560, 340)) << "nested: the bar sits in the panel";
    EXPECT_EQ(items[1].kind, SpriteKind::Disc);
    EXPECT_EQ(items[1].fill, 0.25f);
    EXPECT_EQ(items[1].fillMethod, engine::FillMethod::Radial360);
    EXPECT_EQ(items[2].kind, SpriteKind::Text);
    EXPECT_EQ(items[2].text, "Wave 2");
    EXPECT_EQ(items[2].align, render::TextAlign::Left);
    EXPECT_EQ(items[3].kind, SpriteKind::Scope) << "the higher sort order on top";
    EXPECT_EQ(items[3].rect.max, Vec2(1920, 1080)) << "a canvas fills the screen";
}

// The first four elements each have one reason to be missing: an inactive object, a group of zero
// opacity on the parent, a zero fill, a zero colour alpha. Only Dim remains, so a count of one
// checks them all.
TEST(UiDrawList, LeavesOutWhatCannotBeSeen) {
    UiScene scene;
    auto& hidden = scene.element("Hidden", *scene.canvas, {960, 540}, {100, 100});
    hidden.add<engine::Image>();
    hidden.setActive(false);
    auto& faded = scene.element("Faded", *scene.canvas, {960, 540}, {100, 100});
    faded.add<engine::PanelGroup>().alpha = 0;
    scene.element("Child", faded, {50, 50}, {10, 10}).add<engine::Image>();
    scene.element("Empty", *scene.canvas, {960, 540}, {100, 100}).add<engine::Image>().fillAmount =
        0;
    scene.element("Clear", *scene.canvas, {960, 540}, {100, 100}).add<engine::Image>().color.a = 0;
    auto& half = scene.element("Half", *scene.canvas, {960, 540}, {100, 100});
    half.add<engine::PanelGroup>().alpha = 0.5f;
    scene.element("Dim", half, {50, 50}, {10, 10}).add<engine::Image>();

    render::UiDrawList list;
    list.collect(scene.world(), {1920, 1080});
    ASSERT_EQ(list.items().size(), 1u);
    // The 0.5 is set on Half's group, not on Dim's image, so it must have come down from the
    // parent.
    EXPECT_EQ(list.items()[0].color.a, 0.5f) << "the group's opacity carries down";
}

TEST(UiDrawList, ButtonsTintTheirImageBySituation) {
    UiScene scene;
    engine::Button& b = scene.button("Play", *scene.canvas, {960, 540});
    // The image's colour stays at its default, so the item shows the disabled tint unchanged.
    b.object().add<engine::Image>();
    b.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    b.interactable = false;
    render::UiDrawList list;
    list.collect(scene.world(), {1920, 1080});
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].color, (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(UiDrawList, ASliderIsATrackAFillAndAKnobAtItsValue) {
    UiScene scene;
    // The track spans 660..1260. The value 2.5 is a quarter of 0..10, so the fill ends 150 along
    // it, at 810, and the knob is centred there.
    scene.slider("Zoom", *scene.canvas, {960, 100}, {600, 60}, 0, 10, 2.5f);
    // Taller than wide, so its value runs along y: the track spans 340..740 and the maximum puts
    // the knob at 740.
    scene.slider("Tall", *scene.canvas, {1800, 540}, {40, 400}, 0, 1, 1);
    render::UiDrawList list;
    list.collect(scene.world(), {1920, 1080});
    // Three items a slider, in the order track, fill, knob; index 5 is thus the tall slider's
    // knob.
    ASSERT_EQ(list.items().size(), 6u);
    const UiItem& fill = list.items()[1];
    const UiItem& knob = list.items()[2];
    EXPECT_FLOAT_EQ(fill.rect.max.x, 660 + 150);
    EXPECT_EQ(knob.kind, SpriteKind::Disc);
    EXPECT_FLOAT_EQ(knob.rect.center().x, 810);
    EXPECT_FLOAT_EQ(list.items()[5].rect.center().y, 740) << "a tall slider runs upwards";
}

// Several names can share a shape: "Knob" here and "Circle" in the draw order test both give a
// disc.
TEST(UiDrawList, BuiltInSpritesByName) {
    EXPECT_EQ(render::spriteKind(""), SpriteKind::Solid);
    EXPECT_EQ(render::spriteKind("ScopeOverlay"), SpriteKind::Scope);
    EXPECT_EQ(render::spriteKind("crosshair"), SpriteKind::Crosshair);
    EXPECT_EQ(render::spriteKind("Knob"), SpriteKind::Disc);
    EXPECT_EQ(render::spriteKind("ring"), SpriteKind::Ring);
    EXPECT_EQ(render::spriteKind("Panel"), SpriteKind::Rounded);
    EXPECT_EQ(render::spriteKind("deer_icon"), SpriteKind::Solid) << "unknown: its rectangle";
}

} // namespace
