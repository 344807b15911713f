/*
 * Exercises the input system through a test world: keys, mouse, scroll and axis values are fed in,
 * a step of the world takes them as one frame's sample, and the queries are checked against that
 * sample. Feeding therefore comes before the step and most checks after it; offered axis values
 * are the exception and read back at once. The fixture is made anew for each test, so no held key
 * or button carries over.
 */
#include "engine/input/Input.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Declared before the reference below, which is initialised from it; members are initialised
    // in the order they are declared.
    testing_support::TestWorld w;
    Input& input = w->system<Input>();
};

TEST_F(InputTest, SetAxisHoldsForTheNextFrameOnlyAndWinsOverOfferedValues) {
    input.setAxis("Mouse X", 2.5f);
    EXPECT_EQ(input.axis("Mouse X"), 0) << "fed values wait for the next sample";
    w.step();
    EXPECT_EQ(input.axis("Mouse X"), 2.5f);
    // An offer needs no step but gives way to a value set for this frame: X stays 2.5 instead of
    // 9, while Y, which nothing set, reads 4.
    input.offerAxis("Mouse X", 9);
    input.offerAxis("Mouse Y", 4);
    EXPECT_EQ(input.axis("Mouse X"), 2.5f);
    EXPECT_EQ(input.axis("Mouse Y"), 4);
    w.step();
    EXPECT_EQ(input.axis("Mouse X"), 0);
    EXPECT_EQ(input.axis("Mouse Y"), 0);
    input.offerAxis("Mouse X", 9);
    EXPECT_EQ(input.axis("Mouse X"), 9) << "nothing set this frame: the offer holds";
}

TEST_F(InputTest, KeysShowDownAndUpForOneFrameEvenWhenTappedBetweenFrames) {
    input.feedKey(Key::Space, true);
    w.step();
    EXPECT_TRUE(input.key(Key::Space));
    EXPECT_TRUE(input.keyDown(Key::Space));
    w.step();
    EXPECT_TRUE(input.key(Key::Space));
    EXPECT_FALSE(input.keyDown(Key::Space));
    input.feedKey(Key::Space, false);
    w.step();
    EXPECT_FALSE(input.key(Key::Space));
    EXPECT_TRUE(input.keyUp(Key::Space));

    // Both edges arrive before one step, so the frame reports down and up together while the held
    // state is already false.
    input.feedKey(Key::Escape, true);
    input.feedKey(Key::Escape, false);
    w.step();
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.keyUp(Key::Escape));
    EXPECT_FALSE(input.key(Key::Escape));
    w.step();
    EXPECT_FALSE(input.keyDown(Key::Escape));
}

TEST_F(InputTest, ArrowAndLetterKeysDriveTheMoveAxesUnlessSetDirectly) {
    input.feedKey(Key::D, true);
    input.feedKey(Key::Down, true);
    w.step();
    EXPECT_EQ(input.axis("Horizontal"), 1);
    EXPECT_EQ(input.axis("Vertical"), -1);
    // D is still held and would give 1; the set value replaces it, as a sum would read 0.5.
    input.setAxis("Horizontal", -0.5f);
    w.step();
    EXPECT_EQ(input.axis("Horizontal"), -0.5f);
}

TEST_F(InputTest, HeldTouchesBeginThenFollowThePointerUntilLifted) {
    input.holdTouches(3);
    input.feedMouse({100, 200});
    w.step();
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touches()[2].id, 3);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, Vec2(100, 200));
    w.step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    // The delta is the new pointer position less the last one: (110 - 100, 190 - 200) = (10, -10).
    input.feedMouse({110, 190});
    w.step();
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[1].delta, Vec2(10, -10));
    input.holdTouches(0);
    w.step();
    EXPECT_EQ(input.touchCount(), 0);
    input.holdTouches(1);
    w.step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began) << "a new touch after a lift";
}

TEST_F(InputTest, MouseButtonsScrollAndKeyNames) {
    input.feedMouseButton(1, true);
    // Scrolls within a frame add up, 1.5 - 0.5 = 1.0, and the next step starts again from 0.
    input.feedScroll(1.5f);
    input.feedScroll(-0.5f);
    input.feedMouseButton(7, true); // no such button: ignored
    w.step();
    EXPECT_TRUE(input.mouseButton(1));
    EXPECT_TRUE(input.mouseButtonDown(1));
    EXPECT_FALSE(input.mouseButton(0));
    EXPECT_FALSE(input.mouseButton(7));
    EXPECT_EQ(input.scrollDelta(), 1.0f);
    w.step();
    EXPECT_EQ(input.scrollDelta(), 0);
    EXPECT_FALSE(input.mouseButtonDown(1));

    for (Key k : {Key::Escape, Key::A, Key::Z, Key::Num0, Key::Num9, Key::Alt})
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    EXPECT_EQ(keyName(Key::Q), "Q");
    EXPECT_EQ(keyFromName("NoSuchKey"), Key::Unknown);
    input.feedKey(Key::Count, true); // out of range: ignored, reads as never pressed
    w.step();
    EXPECT_FALSE(input.key(Key::Count));
    EXPECT_EQ(keyName(Key(-1)), "Unknown");
}

} // namespace
} // namespace engine
