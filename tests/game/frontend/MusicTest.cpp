// The sound and music switches of the menu.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/frontend/MusicManager.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

struct Switches : ::testing::Test {
    FrontendWorld w;
    void SetUp() override {
        w.load("MainMenu");
        w.t.step();
    }
    game::MusicManager& music() { return w.the<game::MusicManager>(); }
    AudioSource& source() { return *w.at("Music").get<AudioSource>(); }
    // Asks the audio system for voices that are actually heard. That differs from
    // source().isPlaying(), which stays true while the sound switch silences a playing source.
    bool audible() { return !w.t->system<Audio>().activeVoices().empty(); }
    // Reads the button's own active flag, so the answer does not depend on whether the settings
    // panel around it is open.
    bool face(const char* name) {
        return w.at(std::string("Canvas/SettingsPanel/") + name).activeSelf();
    }
};

TEST_F(Switches, AFreshInstallHasBothOnAndTheMusicPlaying) {
    EXPECT_EQ(w.prefs->getString("SoundOn"), "True");
    EXPECT_EQ(w.prefs->getString("MusicOn"), "True");
    w.t.step();
    EXPECT_TRUE(face("SoundOn") && !face("SoundOff") && face("MusicOn") && !face("MusicOff"));
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(audible());
}

TEST_F(Switches, SoundOffSilencesEverythingMusicIncludedUntilItIsOnAgain) {
    // Each button is named for the state it shows, so pressing SoundOn turns the sound off and
    // puts SoundOff in its place.
    w.press("Canvas/SettingsPanel/SoundOn");
    EXPECT_EQ(w.prefs->getString("SoundOn"), "False");
    EXPECT_TRUE(face("SoundOff") && !face("SoundOn"));
    w.t.step();
    EXPECT_FALSE(audible());
    EXPECT_EQ(w.prefs->getString("MusicOn"), "True");
    EXPECT_TRUE(source().isPlaying()) << "the music plays on, unheard";
    w.press("Canvas/SettingsPanel/SoundOff");
    w.t.step();
    EXPECT_TRUE(audible());
}

TEST_F(Switches, MusicOffPausesAndOnResumesWhereItStopped) {
    w.t.runFor(1);
    w.press("Canvas/SettingsPanel/MusicOn");
    w.t.step();
    EXPECT_FALSE(source().isPlaying());
    double at = source().time();
    EXPECT_GT(at, 0.9);
    w.t.runFor(1);
    // The position is compared exactly: a paused source may not advance at all during this second.
    EXPECT_EQ(source().time(), at);
    w.press("Canvas/SettingsPanel/MusicOff");
    w.t.step(2);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_GT(source().time(), at);
    // Two frames after resuming, the position is past the stopping point but by less than 0.1 s. A
    // restart from the beginning would fail the check above, and a source that had run on unheard
    // would fail this one.
    EXPECT_LT(source().time(), at + 0.1);
}

TEST(SwitchValues, AnythingButFalseBecomesTrueAndOnlyTrueOrFalseFlips) {
    FrontendWorld w;
    // The values are stored before the scene loads, because it is the menu's start that turns
    // "maybe" into "True" and leaves "False" alone.
    w.prefs->setString("SoundOn", "maybe");
    w.prefs->setString("MusicOn", "False");
    w.load("MainMenu");
    w.t.step();
    EXPECT_EQ(w.prefs->getString("SoundOn"), "True");
    EXPECT_EQ(w.prefs->getString("MusicOn"), "False");
    // Written after the start, this value is no longer normalised. The switch finds neither "True"
    // nor "False" and must leave it as it is.
    w.prefs->setString("MusicOn", "off");
    w.the<game::MusicManager>().MusicOnOff();
    EXPECT_EQ(w.prefs->getString("MusicOn"), "off");
}

} // namespace
