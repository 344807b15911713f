/*
 * Exercises the director of the vehicle hunt: its countdown, its panels, the time scale and muting
 * that go with them, and the moves to another scene. A test calls play(level), presses a button
 * method or starts an end routine, then steps the world, because panels and muting are applied in
 * the frame that follows. PanelName says which panel is due and togle whether its one-time actions
 * are still to be done. The level lives in a static that outlasts scenes, which is how Next and
 * Restart hand it on.
 */
#include "game/field/GameMaster1.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/frontend/LockingManagementMountain.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using engine::PreferenceStore;
using testing_support::TestWorld;

TEST(GameMaster1Countdown, ReadsWholeMinutesAndSecondsWithTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Seconds are cut, not rounded: 125.7 becomes 125, which is 2 minutes and 5 seconds, and 59.6
    // stays at 59. Anything below zero reads 00:00, and from 100 minutes on the minutes take a
    // third digit.
    for (Case c :
         {Case{1000, "16:40"}, Case{59.6f, "00:59"}, Case{125.7f, "02:05"}, Case{60, "01:00"},
          Case{0.4f, "00:00"}, Case{-3.5f, "00:00"}, Case{6000, "100:00"}})
        EXPECT_EQ(GameMaster1::countdown(c.seconds), c.shown) << c.seconds;
}

// The vehicle hunt's director in a small scene with its four panels, its music and another
// sound, loaded at level `level` of the mountain list.
class GameMaster1Test : public ::testing::Test {
protected:
    TestWorld w;
    // Held by the test as well as the world, so a test can seed and read the store directly.
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    GameMaster1* director = nullptr;

    void SetUp() override {
        w->setPrefs(prefs);
        w->system<engine::Scenes>().setDataRoot(TestWorld::sourceDir() / "tests/game/field/data");
    }
    // The level is static and would otherwise carry over into the next test in this process.
    void TearDown() override { LockingManagementMountain::LevelNumberM = 0; }
    // The preference and the level are set before the load, so that the new director finds them
    // when it starts. The director can be looked up straight after this load, while the one Next
    // asks for has to be waited for.
    void play(int level, const char* music = "True") {
        prefs->setString("MusicOn", music);
        LockingManagementMountain::LevelNumberM = level;
        w->system<engine::Scenes>().load("JungleCar");
        director = w->findFirst<GameMaster1>();
        w.step();
    }
    bool shown(const char* panel) {
        return w->findByPath(std::string("Canvas/") + panel)->activeSelf();
    }
    engine::AudioSource& music() {
        return *w->findByName("GameManager")->get<engine::AudioSource>();
    }
    engine::AudioSource& horn() { return *w->findByName("Horn")->get<engine::AudioSource>(); }
    // Reaches the end of the course: the wiring's call, then the director's 2 s of game time.
    void finish() {
        director->startRoutine("WaitFroWhile");
        w.runFor(2.05);
    }
};

TEST_F(GameMaster1Test, PlaysWithTheCountdownOnThePlayPanel) {
    play(2);
    EXPECT_EQ(director->level, 2);
    EXPECT_EQ(director->PanelName, "GamePlayPanel");
    EXPECT_TRUE(director->togle);
    EXPECT_FALSE(shown("LoadingSplash"));
    EXPECT_TRUE(shown("GamePlayPanel"));
    EXPECT_FALSE(shown("PausePanel") || shown("GameOverPanel") || shown("LevelCompletPanel"));
    EXPECT_TRUE(music().isPlaying());
    w.runFor(1);
    // 61 steps: one in play and 60 in runFor(1). That leaves about 998.98 s, and 998 whole seconds
    // are 16 minutes and 38 seconds.
    EXPECT_NEAR(director->TimeLeft, 1000 - 61 * TestWorld::kStep, 1e-3);
    EXPECT_EQ(w->findByPath("Canvas/GamePlayPanel/Timer")->get<engine::Text>()->text(), "16:38");
    EXPECT_EQ(w->findByPath("Canvas/GamePlayPanel/Damage")->get<engine::Text>()->text(), "100");
}

TEST_F(GameMaster1Test, MusicSwitchedOffStaysSilent) {
    play(1, "False");
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(GameMaster1Test, WinningALevelOpensTheNextOnceThePanelShows) {
    struct Case {
        int level;
        const char* key; // written as 1, or none
    };
    // The key carries the number of the level after the one won, so 3 writes ML4 and 27 writes
    // ML28. Level 28 has none after it, and -1 writes nothing either.
    for (Case c :
         {Case{3, "ML4"}, Case{0, "ML1"}, Case{27, "ML28"}, Case{28, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.level);
        // A new store for each case, given to the world as well, so keys saved by the case before
        // cannot pass for this one's.
        prefs = PreferenceStore::inMemory();
        w->setPrefs(prefs);
        play(c.level);
        std::set<std::string> written;
        // Attached after play, which itself writes MusicOn; only what the win writes is collected.
        prefs->setWriteObserver([&](std::string_view key, const auto&) { written.emplace(key); });
        director->startRoutine("WaitFroWhile");
        // 1.9 s and then 0.15 s more put one check on each side of the two-second wait.
        w.runFor(1.9);
        EXPECT_EQ(director->PanelName, "GamePlayPanel") << "two seconds of game time first";
        w.runFor(0.15);
        EXPECT_TRUE(shown("LevelCompletPanel"));
        EXPECT_FALSE(shown("GamePlayPanel"));
        EXPECT_DOUBLE_EQ(w->timeScale(), 0.2);
        if (c.key) {
            EXPECT_EQ(prefs->getInt(c.key), 1);
            EXPECT_EQ(written, std::set<std::string>{c.key}) << "the next level's key alone";
        } else {
            EXPECT_TRUE(written.empty()) << "the last level opens nothing";
        }
    }
}

TEST_F(GameMaster1Test, EndPanelsSlowTheGameAndMuteEverySoundOnce) {
    for (const char* routine : {"WaitFroWhile", "WaitFroWhileOver"}) {
        SCOPED_TRACE(routine);
        play(1);
        horn().play();
        director->startRoutine(routine);
        w.runFor(2.1);
        EXPECT_EQ(director->PanelName,
                  std::string(routine) == "WaitFroWhile" ? "LevelCompletPanel" : "GameOverPanel");
        EXPECT_DOUBLE_EQ(w->timeScale(), 0.2);
        EXPECT_TRUE(music().mute && horn().mute);
        EXPECT_FALSE(director->togle);
        // Undone by hand: if the panel muted in every frame, the next step would silence the horn
        // again.
        horn().mute = false;
        w.step();
        EXPECT_FALSE(horn().mute) << "the mute is a one-time action";
        const float left = director->TimeLeft;
        w.runFor(1);
        // Exact equality is right here, as a stopped countdown is not touched at all.
        EXPECT_EQ(director->TimeLeft, left) << "the countdown stops with play";
    }
}

TEST_F(GameMaster1Test, PauseSlowsToAFifthAndOnlyTheSettingsStopTime) {
    play(1);
    // Stored after the scene has loaded, so the pause panel must read the coins when it is shown.
    prefs->setInt("HightScore", 250);
    director->PausedHere();
    w.step();
    EXPECT_DOUBLE_EQ(w->timeScale(), 0.2);
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_TRUE(music().mute);
    EXPECT_EQ(w->findByPath("Canvas/PausePanel/Score")->get<engine::Text>()->text(), "250");
    const double game = w->clock().game;
    w.runFor(1);
    // runFor counts unscaled time: one second at a scale of 0.2 moves the game clock by 0.2 s.
    EXPECT_NEAR(w->clock().game - game, 0.2, 0.02) << "the game still runs, slowly";

    director->SettingClicked();
    EXPECT_DOUBLE_EQ(w->timeScale(), 0);
    // Leaving the settings goes back to full speed and sound, not to the fifth that the pause had
    // set.
    director->SettingBackClicked();
    EXPECT_DOUBLE_EQ(w->timeScale(), 1);
    EXPECT_FALSE(music().mute);

    director->PausedHere();
    w.step();
    director->Resume();
    w.step();
    EXPECT_EQ(director->PanelName, "GamePlayPanel");
    EXPECT_TRUE(shown("GamePlayPanel"));
    EXPECT_DOUBLE_EQ(w->timeScale(), 1);
    EXPECT_FALSE(music().mute);
}

TEST_F(GameMaster1Test, ResumeOutsideThePauseKeepsTheEndPanel) {
    play(1);
    finish();
    // Resume lifts the mute, restores the speed and sets togle again, but leaves PanelName alone
    // outside the pause. The next step therefore finds the end panel still due and carries out its
    // actions a second time.
    director->Resume();
    EXPECT_TRUE(director->togle);
    EXPECT_FALSE(music().mute);
    EXPECT_DOUBLE_EQ(w->timeScale(), 1);
    w.step();
    EXPECT_EQ(director->PanelName, "LevelCompletPanel");
    EXPECT_TRUE(music().mute) << "re-armed, the panel mutes again";
    EXPECT_DOUBLE_EQ(w->timeScale(), 0.2);
}

TEST_F(GameMaster1Test, NextPlaysTheSameSceneAtTheNextLevel) {
    play(3);
    finish();
    director->Next();
    // The level and the time scale change within the call; the scene itself follows some frames
    // later.
    EXPECT_EQ(LockingManagementMountain::LevelNumberM, 4);
    EXPECT_DOUBLE_EQ(w->timeScale(), 1);
    ASSERT_TRUE(w.runUntil([&] { return w->findFirst<GameMaster1>() != director; }, 2));
    director = w->findFirst<GameMaster1>();
    w.step();
    EXPECT_EQ(w->activeScene().buildIndex, 5);
    EXPECT_EQ(director->level, 4);
    EXPECT_EQ(director->PanelName, "GamePlayPanel");
    // Starting from 1000, this leaves room for just under 0.1 s, or fewer than six steps, since
    // the new scene began.
    EXPECT_GT(director->TimeLeft, 999.9f) << "a fresh countdown";
}

TEST_F(GameMaster1Test, RestartAndMenuBackWakeTheListeners) {
    for (const char* scene : {"JungleCar", "MainMenu"}) {
        SCOPED_TRACE(scene);
        play(2);
        director->PausedHere();
        // One side is a std::string, so the text is compared and not two pointers.
        if (scene == std::string("JungleCar"))
            director->Restart();
        else
            director->MenuBack();
        // Checked before any step, so it is the press that wakes the listener and not the camera
        // of a newly loaded scene.
        EXPECT_TRUE(w->findByName("Camera")->get<engine::AudioListener>()->enabled());
        EXPECT_DOUBLE_EQ(w->timeScale(), 1);
        // A search that finds no director also differs from the old one, so the wait can end in a
        // scene without any.
        ASSERT_TRUE(w.runUntil([&] { return w->findFirst<GameMaster1>() != director; }, 2));
        EXPECT_EQ(w->activeScene().name, scene);
        EXPECT_EQ(LockingManagementMountain::LevelNumberM, 2) << "the same level";
    }
}

TEST_F(GameMaster1Test, LeavingFromThePauseShowsTheCoverAndAPendingEndNoLongerDecides) {
    play(2);
    // Started before the pause, so its two-second wait is still running when the player leaves.
    director->startRoutine("WaitFroWhileOver"); // a crash just before the pause
    director->PausedHere();
    director->MenuBack();
    EXPECT_TRUE(shown("LoadingSplash")) << "the press is seen at once";
    // Long frames: the 2 s of the crash's routine pass while the menu still loads.
    int frames = 0;
    // The limit of ten frames ends the loop even if the menu never arrives.
    for (; frames < 10 && w->findFirst<GameMaster1>() == director; ++frames) {
        EXPECT_EQ(director->PanelName, "PausePanel");
        w->step(0.75);
    }
    // Three frames of 0.75 s make 2.25 s, more than the routine's two. With fewer, the scene could
    // be gone before the routine was due, and the PanelName check would prove nothing.
    EXPECT_GE(frames, 3);
    EXPECT_EQ(w->activeScene().name, "MainMenu");
}

TEST_F(GameMaster1Test, RateUsOpensTheStorePageThroughTheLinkRules) {
    play(1);
    std::vector<std::string> opened;
    // Takes the place of the real opener, so links are collected here and no browser starts.
    w->app().linkOpener = [&](const std::string& url) { opened.push_back(url); };
    director->RateUS();
    director->RateUsLink = "javascript:alert(1)";
    director->RateUS();
    ASSERT_EQ(opened.size(), 1u) << "a link that is no web or store page is refused";
    EXPECT_EQ(opened[0].rfind("https://play.google.com/", 0), 0u);
}

TEST_F(GameMaster1Test, NothingActsWhenTheCountdownRunsOut) {
    play(1);
    // One second takes this to about -0.5. The director lets the count go negative and shows
    // 00:00; ending the run is the referee's part, and PanelName stays as it was.
    director->TimeLeft = 0.5f;
    w.runFor(1);
    EXPECT_EQ(director->PanelName, "GamePlayPanel");
    EXPECT_LT(director->TimeLeft, 0);
    EXPECT_EQ(w->findByPath("Canvas/GamePlayPanel/Timer")->get<engine::Text>()->text(), "00:00");
}

} // namespace
} // namespace game
