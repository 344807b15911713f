// Sliders under the mouse: hit-testing like presses, wheel steps, and drags along the long side.
#include "render/SliderControl.h"
#include "engine/ui/Image.h"
#include "render/UiDrawList.h"
#include "tests/render/UiScene.h"

#include <gtest/gtest.h>

namespace {

using render::SliderControl;
using render_test::UiScene;

// Places two sliders on a canvas and drives them through the slider control with canvas points,
// wheel notches and drags, then reads the values back. Hit-testing and the wheel need no control
// object, while a drag does, because the pressed slider is remembered from press to release. The
// scene is declared first since the sliders are built from it.
class SliderControlTest : public ::testing::Test {
protected:
    UiScene scene;
    engine::Slider& zoom = scene.slider("Zoom", *scene.canvas, {960, 100}, {600, 60}, 1, 11, 1);
    engine::Slider& volume =
        scene.slider("Volume", *scene.canvas, {300, 800}, {400, 50}, 0, 1, 0.5f);
};

TEST_F(SliderControlTest, FindsTheSliderUnderThePointerUnlessSomethingCoversIt) {
    EXPECT_EQ(SliderControl::sliderAt(scene.world(), {960, 100}), &zoom);
    EXPECT_EQ(SliderControl::sliderAt(scene.world(), {300, 800}), &volume);
    EXPECT_EQ(SliderControl::sliderAt(scene.world(), {960, 540}), nullptr);
    scene.button("Over", *scene.canvas, {960, 100}, {80, 80});
    EXPECT_EQ(SliderControl::sliderAt(scene.world(), {960, 100}), nullptr);
    // The button covers x 920 to 1000 only, and the slider runs on to 1260, so its uncovered part
    // still answers.
    EXPECT_EQ(SliderControl::sliderAt(scene.world(), {1200, 100}), &zoom);
    volume.interactable = false;
    EXPECT_EQ(SliderControl::sliderAt(scene.world(), {300, 800}), nullptr);
}

TEST_F(SliderControlTest, WheelMovesTheSliderUnderThePointerElseTheFirstActiveOne) {
    SliderControl::scroll(scene.world(), {300, 800}, 2);
    // A notch is a tenth of the range: 0.5 + 2 * 0.1 here, and 1 + 3 * 1 for the zoom slider
    // below, whose range is 10.
    EXPECT_FLOAT_EQ(volume.value, 0.7f);
    EXPECT_FLOAT_EQ(zoom.value, 1);
    SliderControl::scroll(scene.world(), {960, 540}, 3);
    EXPECT_FLOAT_EQ(zoom.value, 4);
    SliderControl::scroll(scene.world(), {960, 540}, 100);
    EXPECT_FLOAT_EQ(zoom.value, 11) << "clamped to the range";
    zoom.object().setActive(false);
    SliderControl::scroll(scene.world(), {960, 540}, -1);
    EXPECT_FLOAT_EQ(volume.value, 0.6f) << "the first active slider";
}

TEST_F(SliderControlTest, WholeNumberSlidersStepByAtLeastOne) {
    auto& level = scene.slider("Level", *scene.canvas, {960, 540}, {300, 40}, 0, 5, 2);
    level.wholeNumbers = true;
    // A tenth of this range is 0.5, less than a whole number, so the step is raised to 1 and 2
    // becomes 3.
    SliderControl::scroll(scene.world(), {960, 540}, 1);
    EXPECT_FLOAT_EQ(level.value, 3);
}

TEST_F(SliderControlTest, DragFollowsThePointerAlongTheLongSide) {
    SliderControl control;
    // The slider is 600 wide around x 960, so it starts at 660 and 150 / 600 gives 0.25. The press
    // itself already sets the value.
    ASSERT_TRUE(control.press(scene.world(), {660 + 150, 100})); // a quarter along
    EXPECT_FLOAT_EQ(zoom.normalizedValue(), 0.25f);
    // Only x counts on a wide slider; the change in y from 100 to 130 has no effect.
    control.drag({660 + 450, 130});
    EXPECT_FLOAT_EQ(zoom.normalizedValue(), 0.75f);
    control.release();
    control.drag({660, 100});
    EXPECT_FLOAT_EQ(zoom.normalizedValue(), 0.75f) << "released: no more drag";

    auto& tall = scene.slider("Tall", *scene.canvas, {1800, 540}, {40, 400}, 0, 1, 0);
    // Taller than wide, so y counts instead: the slider starts at 340 and 100 / 400 gives 0.25,
    // measured from the bottom up.
    ASSERT_TRUE(control.press(scene.world(), {1800, 340 + 100}));
    EXPECT_FLOAT_EQ(tall.value, 0.25f);
    // The tall slider was not released, so a press that hits nothing must also end the drag in
    // progress.
    EXPECT_FALSE(control.press(scene.world(), {960, 540}));
    EXPECT_FALSE(control.dragging());
}

TEST_F(SliderControlTest, AReversedZoomZoomsInWithTheWheelForwardAndShowsThatEndAtTheTop) {
    // A zoom whose 1 is the widest view: its 0 end is drawn at the top.
    auto& scope = scene.slider("Scope", *scene.canvas, {1800, 540}, {40, 400}, 0, 1, 1);
    scope.reversed = true;
    SliderControl::scroll(scene.world(), {1800, 540}, 2); // forward
    EXPECT_FLOAT_EQ(scope.value, 0.8f) << "forward zooms in";
    SliderControl::scroll(scene.world(), {1800, 540}, -1);
    EXPECT_FLOAT_EQ(scope.value, 0.9f);

    SliderControl control;
    // The slider spans y 340 to 740. At 739 the pointer is 399 / 400 of the way up, which reversed
    // leaves 0.0025, hence the tolerance below.
    ASSERT_TRUE(control.press(scene.world(), {1800, 740 - 1})); // the top
    EXPECT_NEAR(scope.value, 0, 0.01f);
    render::UiDrawList list;
    list.collect(scene.world(), {1920, 1080});
    const render::UiItem& knob = list.items().back(); // the slider is the last drawn
    EXPECT_EQ(knob.kind, render::SpriteKind::Disc);
    EXPECT_GT(knob.rect.center().y, 700) << "the strongest zoom's knob sits at the top";
}

} // namespace
