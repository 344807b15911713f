/*
 * Checks the playing, looping, cross-fading and stopping of named clips on one object. Each test
 * starts with Open already playing from time 0, because the fixture wakes the object with that
 * clip set, and then moves the world's time forward to read position and weights.
 */
#include "engine/animation/ClipAnimation.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ClipAnimationTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    ClipAnimation& clips = make();

    ClipAnimation& make() {
        // The object stays inert until its clips are filled in, since waking it starts the chosen
        // clip.
        SceneObject& o = w->createInert("Door");
        ClipAnimation& c = o.add<ClipAnimation>();
        c.clips = {"Open", "Close", "Shake"};
        c.clip = "Open";
        c.clipLength = 1;
        w->wake(o);
        return c;
    }
};

TEST_F(ClipAnimationTest, PlaysItsClipOnEnableAndStopsAtTheEndUnlessLooping) {
    EXPECT_TRUE(clips.isPlaying("Open"));
    w.runFor(0.5);
    EXPECT_NEAR(clips.time(), 0.5f, 1e-4f);
    w.runFor(0.5);
    EXPECT_FALSE(clips.isPlaying());
    EXPECT_EQ(clips.current(), "Open") << "the last clip played stays current";

    clips.loop = true;
    clips.play("Shake");
    w.runFor(1.25);
    EXPECT_TRUE(clips.isPlaying("Shake"));
    // With a clip length of 1, looping for 1.25 seconds leaves the time at 0.25.
    EXPECT_NEAR(clips.time(), 0.25f, 1e-3f);
}

TEST_F(ClipAnimationTest, CrossFadeBlendsBothClipsOverItsLength) {
    w.runFor(0.2);
    ASSERT_TRUE(clips.crossFade("Close", 0.4f));
    w.runFor(0.2);
    EXPECT_TRUE(clips.isPlaying("Open"));
    EXPECT_TRUE(clips.isPlaying("Close"));
    // After 0.2 of the 0.4 seconds, the fade is halfway and both weights are 0.5.
    EXPECT_NEAR(clips.weight("Close"), 0.5f, 1e-3f);
    EXPECT_NEAR(clips.weight("Open"), 0.5f, 1e-3f);
    w.runFor(0.25);
    // The fade is over after 0.45 seconds. Open is then only 0.65 into its length of 1, so the
    // fade stopped it and not its own end.
    EXPECT_FALSE(clips.isPlaying("Open"));
    EXPECT_EQ(clips.weight("Close"), 1);
    EXPECT_EQ(clips.current(), "Close");
}

TEST_F(ClipAnimationTest, AnUnknownClipChangesNothingAndDisablingStops) {
    EXPECT_FALSE(clips.play("Fly"));
    EXPECT_FALSE(clips.crossFade("Fly", 1));
    EXPECT_EQ(clips.current(), "Open");
    EXPECT_TRUE(clips.isPlaying("Open"));
    clips.setEnabled(false);
    EXPECT_FALSE(clips.isPlaying());
}

} // namespace
} // namespace engine
