/*
 * Feeds pointer, button and key events and checks the Mouse X and Mouse Y axes that the touch kit
 * makes of them. Events go in first, the world step turns them into axis values, and the test then
 * reads the values for that frame. A drag gives the pointer's move in canvas pixels times a fixed
 * factor, so expected values are written as pixels times that constant. The kit must be created
 * before the Input, which the order of the fixture's members ensures.
 */
#include "kits/touchinput/TouchInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace kits {
namespace {

using engine::Input;
using engine::Vec2;

class TouchInputTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    TouchInput& kit = w->system<TouchInput>(); // installed before anything made the Input
    Input& input = w->system<Input>();

    void SetUp() override {
        // A fire button in the bottom-right corner, 200 x 200 canvas pixels.
        engine::SceneObject& canvas = w->create("Canvas");
        canvas.add<engine::Canvas>();
        engine::SceneObject& fire = w->create("Fire", &canvas);
        auto& rt = fire.add<engine::RectTransform>();
        // Anchors and pivot share the bottom-right corner, so on a 1920 x 1080 canvas the button
        // covers x from 1720 and y up to 200. The point 1850, 50 used below lies on it.
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 0};
        rt.sizeDelta = {200, 200};
        fire.add<engine::Button>();
    }
    void frame(Vec2 pointer) {
        input.feedMouse(pointer);
        w.step();
    }
    Vec2 axes() const { return {input.axis("Mouse X"), input.axis("Mouse Y")}; }
};

TEST_F(TouchInputTest, ADragOnTheViewGivesItsMoveSinceTheLastFrame) {
    frame({500, 500});
    EXPECT_EQ(axes(), Vec2(0)) << "no button held";
    input.feedMouseButton(0, true);
    frame({500, 500});
    EXPECT_TRUE(kit.dragging());
    EXPECT_EQ(axes(), Vec2(0));
    frame({550, 480});
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 50 * TouchInput::kDefaultUnitsPerPixel);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -20 * TouchInput::kDefaultUnitsPerPixel);
    frame({550, 480});
    EXPECT_EQ(axes(), Vec2(0)) << "held still";
    // Let go before the pointer jumps to 700, 700, so that jump must not count as a drag.
    input.feedMouseButton(0, false);
    frame({700, 700});
    EXPECT_FALSE(kit.dragging());
    EXPECT_EQ(axes(), Vec2(0));
}

TEST_F(TouchInputTest, MovesAreMeasuredOnTheCanvasWhateverTheWindowSize) {
    // Half the canvas size each way: 50 window pixels are 100 canvas pixels.
    input.setScreenSize({960, 540});
    input.feedMouseButton(0, true);
    frame({100, 100});
    frame({150, 100});
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 100 * TouchInput::kDefaultUnitsPerPixel);
}

TEST_F(TouchInputTest, APressThatStartsOnAButtonIsNoDrag) {
    input.feedMouse({1850, 50});
    input.feedMouseButton(0, true);
    frame({1850, 50});
    EXPECT_FALSE(kit.dragging());
    // The pointer has left the button, but the press began there, so it stays barred until
    // released.
    frame({1000, 300});
    EXPECT_EQ(axes(), Vec2(0));
}

TEST_F(TouchInputTest, AnAxisSetDirectlyWinsForItsFrame) {
    input.feedMouseButton(0, true);
    frame({500, 500});
    input.setAxis("Mouse X", 3);
    frame({520, 510});
    EXPECT_EQ(input.axis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 10 * TouchInput::kDefaultUnitsPerPixel);
    // Counted from 520, not 500: the move hidden by the direct value is dropped, not added to this
    // frame's 20.
    frame({540, 510});
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 20 * TouchInput::kDefaultUnitsPerPixel);
}

TEST_F(TouchInputTest, ADragTurnsFromItsFirstPixelEvenWhenItEndsWithinOneFrame) {
    frame({500, 500});
    // Press, move and let go between two frames: a flick of one motion event.
    input.feedMouseButton(0, true);
    input.feedMouse({530, 490});
    // The release comes before the step, so the kit never sees the button held at a frame's end,
    // yet the 30 and -10 pixels must count.
    input.feedMouseButton(0, false);
    w.step();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 30 * TouchInput::kDefaultUnitsPerPixel);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -10 * TouchInput::kDefaultUnitsPerPixel);
    EXPECT_FALSE(kit.dragging());
    frame({600, 600});
    EXPECT_EQ(axes(), Vec2(0)) << "the drag ended with its frame";

    // Press and first move in one frame, then held: the first frame counts from the press.
    input.feedMouseButton(0, true);
    frame({640, 600});
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 40 * TouchInput::kDefaultUnitsPerPixel);
}

TEST_F(TouchInputTest, TheRightButtonDragsAnywhereAndTheArrowKeysTurnOnRealTime) {
    frame({1850, 50});
    input.feedMouseButton(1, true); // over the fire button: the right button still aims
    frame({1800, 50});
    EXPECT_TRUE(kit.dragging());
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), -50 * TouchInput::kDefaultUnitsPerPixel);
    input.feedMouseButton(1, false);
    frame({1800, 50});

    input.feedKey(engine::Key::Left, true);
    input.feedKey(engine::Key::Up, true);
    w.step();
    // Read after the step, so it is the real time of the frame just measured.
    const float step = TouchInput::kDefaultKeyLookSpeed * float(w->clock().realDelta);
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), -step);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), step);
    // If the keys followed game time, this frame's turn would shrink to a hundredth.
    w->setTimeScale(0.01);
    w.step();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), -step) << "slow motion does not slow the keys";
}

} // namespace
} // namespace kits
