/*
 * Plays short silent clips through a source, the world's audio system and a listener, and checks
 * what can be heard. The fixture puts a listener and a source on one player object; a test starts
 * playback, advances the world by frames of 1/60 s, then reads the source's position and the
 * system's list of active voices. A source that reports playing may still have no voice in that
 * list: a global pause or a disabled listener empties it while the source goes on reporting that
 * it plays. Only the source's own pause and stop change that report directly.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/graphics/Camera.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A clip of exactly `seconds` at 1000 samples a second.
ClipHandle silence(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->sampleRate = 1000;
    // The cast truncates to whole samples, so the length is exact for whole milliseconds: 0.5 s
    // gives 500.
    clip->samples.assign(std::size_t(seconds * 1000), 0.0f);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised in declaration order and
    // are all drawn from this world.
    testing_support::TestWorld w;
    SceneObject& player = w->create("Player");
    AudioListener& ears = player.add<AudioListener>();
    AudioSource& source = player.add<AudioSource>();
    Audio& audio = w->system<Audio>();

    void SetUp() override { source.clip = silence(0.5f); }
};

TEST_F(AudioSourceTest, APlayOnceEndsAtTheClipsLengthOnRealTime) {
    source.play();
    EXPECT_TRUE(source.isPlaying());
    w->setTimeScale(0); // audio does not follow game time
    // 29 frames leave the position at 29/60, about 0.483 s, one frame short of the end, so the
    // next step alone decides the test.
    w.step(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0 / 60, 1e-9);
    w.step();
    EXPECT_FALSE(source.isPlaying()) << "30 frames of 1/60 s reach the end of 0.5 s";
    EXPECT_TRUE(audio.activeVoices().empty());
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndKeepsPlaying) {
    source.loop = true;
    source.play();
    // 1.25 s is two whole passes of the 0.5 s clip and 0.25 s of the third.
    w.runFor(1.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 1e-6);
    ASSERT_EQ(audio.activeVoices().size(), 1u);
    EXPECT_TRUE(audio.activeVoices()[0].loop);
    // Unlike pause, stop gives up the position, so time() reads 0 afterwards.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    source.play();
    w.runFor(0.2);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    // Twice the clip's length passes while paused, so a position that still ran could not read 0.2
    // afterwards.
    w.runFor(1);
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    EXPECT_TRUE(audio.activeVoices().empty()) << "a paused voice does not sound";
    source.unPause();
    w.runFor(0.1);
    EXPECT_NEAR(source.time(), 0.3, 1e-6);
    source.play();
    EXPECT_EQ(source.time(), 0) << "play restarts from the beginning";
}

TEST_F(AudioSourceTest, GlobalPauseSilencesAndHoldsEveryVoice) {
    source.play();
    // The one-shot sounds beside the main clip as a voice of its own, and at 2 s it outlasts the
    // clip's 0.5 s.
    source.playOneShot(silence(2), 0.5f);
    w.runFor(0.1);
    audio.setPaused(true);
    w.runFor(1);
    // A global pause leaves isPlaying() true, whereas the source's own pause() turns it false.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(audio.activeVoices().empty());
    EXPECT_NEAR(source.time(), 0.1, 1e-6);
    audio.setPaused(false);
    // 0.1 s before the pause and 0.5 s after it make 0.6 s: past the end of the clip, so the one
    // voice left is the one-shot at position 0.6.
    w.runFor(0.5);
    EXPECT_FALSE(audio.activeVoices().empty());
    EXPECT_TRUE(source.isPlaying()) << "the two-second one-shot plays on after the clip ends";
    ASSERT_EQ(audio.activeVoices().size(), 1u);
    EXPECT_NEAR(audio.activeVoices()[0].position, 0.6, 1e-6);
}

TEST_F(AudioSourceTest, VoicesCarryTheSourceVolumeMuteAndListener) {
    source.volume = 0.8f;
    source.play();
    source.playOneShot(silence(1), 0.5f);
    audio.setListenerVolume(0.5f);
    auto voices = audio.activeVoices();
    ASSERT_EQ(voices.size(), 2u);
    // Volumes multiply: source 0.8 by listener 0.5 gives 0.4, and the one-shot's own 0.5 halves
    // that to 0.2. The clip's voice comes before the one-shot's.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.2f);

    source.mute = true;
    w.runFor(0.1);
    EXPECT_EQ(audio.activeVoices()[0].volume, 0) << "muted";
    EXPECT_NEAR(source.time(), 0.1, 1e-6) << "a muted source keeps playing";

    ears.setEnabled(false);
    EXPECT_FALSE(audio.listening());
    EXPECT_TRUE(audio.activeVoices().empty()) << "no listener, nothing heard";
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndCopiesPlayNothing) {
    source.play();
    // Copied while the original is sounding, to show that the playing state does not travel with
    // the copy.
    SceneObject& copy = w->instantiate(player);
    EXPECT_FALSE(copy.get<AudioSource>()->isPlaying());
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "a disabled source does not start";

    // The copy was made before the original's source was disabled, so its own source is still
    // enabled and can start.
    AudioSource& other = *copy.get<AudioSource>();
    other.play();
    w->destroy(copy);
    // Destruction takes effect at the end of a frame. One frame is far shorter than the clip, so
    // the voice vanishes because of the destruction and not by running out.
    w.step();
    EXPECT_TRUE(audio.activeVoices().empty());
}

TEST(AudioPlayOnAwake, StartsWhenTheSourceIsEnabled) {
    testing_support::TestWorld w;
    // Created inert so that the clip and the flag are in place before wake() enables the source.
    SceneObject& o = w->createInert("Ambience");
    AudioSource& s = o.add<AudioSource>();
    s.clip = silence(1);
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    w->wake(o);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, AListenerFollowingTheShowingCameraHearsSpatialSoundsFromThere) {
    ears.followsActiveCamera = true;
    SceneObject& mainCamera = w->create("MainCamera");
    mainCamera.add<Camera>();
    SceneObject& close = w->create("BulletCamera");
    close.add<Camera>().depth = 1;
    // Starts inactive, so the ears first follow the main camera at the origin.
    close.setActive(false);
    SceneObject& impact = w->create("Impact");
    impact.setPosition({0, 0, 100});
    AudioSource& thud = impact.add<AudioSource>();
    thud.clip = silence(0.5f);
    thud.spatial = true;
    // Within this distance a spatial sound keeps full volume; beyond it the volume is this
    // distance over the actual one. From the origin that is 10 / 100 = 0.1, and from z = 95 the
    // sound is only 5 units away.
    thud.minDistance = 10;
    close.setPosition({0, 0, 95});

    thud.play();
    ASSERT_EQ(audio.earPosition(), Vec3(0));
    ASSERT_EQ(audio.activeVoices().size(), 1u);
    EXPECT_NEAR(audio.activeVoices()[0].volume, 0.1f, 1e-5f) << "10 / 100 units away";

    // The bullet camera takes over and the main camera is switched off: still heard, from
    // the bullet camera, at full volume within 10 units.
    close.setActive(true);
    mainCamera.setActive(false);
    EXPECT_TRUE(audio.listening());
    EXPECT_EQ(audio.earPosition(), Vec3(0, 0, 95));
    ASSERT_EQ(audio.activeVoices().size(), 1u);
    EXPECT_FLOAT_EQ(audio.activeVoices()[0].volume, 1);

    ears.followsActiveCamera = false;
    EXPECT_EQ(audio.earPosition(), player.position()) << "otherwise the ears stay on their object";
}

} // namespace
} // namespace engine
