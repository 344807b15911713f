/*
 * Holds a simulated pointer on pedals and a steering wheel drawn on a canvas and reads back the
 * Vertical and Horizontal axes they drive. Pointer and key states are fed to the shared Input
 * first; the world step then turns them into axis values. The later tests set the pedals against
 * the keyboard, a directly set axis and a hidden control.
 */
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kits/vehicle/HudPedal.h"
#include "kits/vehicle/HudSteeringWheel.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace kits {
namespace {

using engine::Vec2;

// Gas and brake pedals at the bottom right, a 400-pixel wheel at the bottom left of the
// 1920 x 1080 canvas.
class HudDriveInputTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    engine::Input& input = w->system<engine::Input>();

    void SetUp() override {
        engine::SceneObject& canvas = w->create("Canvas");
        canvas.add<engine::Canvas>();
        control(canvas, "Gas", {1800, 150}, {160, 240}).add<HudPedal>().value = 1;
        control(canvas, "Brake", {1600, 120}, {160, 180}).add<HudPedal>().value = -1;
        control(canvas, "Wheel", {300, 200}, {400, 400}).add<HudSteeringWheel>();
    }
    engine::SceneObject& control(engine::SceneObject& canvas, const char* name, Vec2 centre,
                                 Vec2 size) {
        engine::SceneObject& o = w->create(name, &canvas);
        auto& rt = o.add<engine::RectTransform>();
        // Both anchors sit in the canvas's bottom-left corner, so a control's centre is given in
        // the same coordinates as the points passed to holdAt.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        o.add<engine::Button>();
        return o;
    }
    // The pointer held down at a canvas point (the screen is the canvas size) for one frame.
    void holdAt(Vec2 point) {
        input.feedMouse(point);
        input.feedMouseButton(0, true);
        w.step();
    }
};

TEST_F(HudDriveInputTest, HeldControlsDriveTheirAxes) {
    struct Case {
        Vec2 point;
        float vertical, horizontal;
    };
    // The wheel is centred at x = 300 with a half-width of 200: 400 gives 100 / 200 = 0.5, and 110
    // gives -190 / 200 = -0.95. The last point is off the controls. The button is not released
    // between cases, so a control must let go when the pointer moves away.
    for (Case c :
         {Case{{1800, 150}, 1, 0}, Case{{1600, 120}, -1, 0}, Case{{300, 200}, 0, 0},
          Case{{400, 200}, 0, 0.5f}, Case{{110, 300}, 0, -0.95f}, Case{{960, 540}, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        holdAt(c.point);
        EXPECT_FLOAT_EQ(input.axis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(input.axis("Horizontal"), c.horizontal);
    }
}

TEST_F(HudDriveInputTest, LetGoTheKeysDriveAgainAndAScenarioAxisWins) {
    holdAt({1800, 150});
    input.feedMouseButton(0, false);
    // S pulls to -1, against the gas pedal's 1, so a pedal still held would show in the result.
    input.feedKey(engine::Key::S, true);
    w.step();
    EXPECT_EQ(input.axis("Vertical"), -1) << "the pedal is released";
    input.feedKey(engine::Key::S, false);

    // Set before the step inside holdAt, so the pedal and the direct value compete for the same
    // frame.
    input.setAxis("Vertical", 0.25f);
    holdAt({1800, 150});
    EXPECT_EQ(input.axis("Vertical"), 0.25f);
}

TEST_F(HudDriveInputTest, AHiddenPedalDrivesNothing) {
    w->findByPath("Canvas/Gas")->setActive(false);
    holdAt({1800, 150});
    EXPECT_EQ(input.axis("Vertical"), 0);
}

} // namespace
} // namespace kits
