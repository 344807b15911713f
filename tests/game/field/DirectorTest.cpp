// The wave director: health readout and the game-over threshold, kill rewards, panels, event
// names, pause against settings, and leaving through the splash.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

namespace field_test {
namespace {

// The 51 in the name means 5.1 hit points, the lowest value that keeps the hunt going; 5.09 ends
// it.
TEST(Director, HitPointsAt51KeepTheHuntGoingAndBelowEndItOnceHoweverManyFramesFollow) {
    struct Case {
        float hitPoints;
        const char* panel;
        int failedEvents; // one at the start, one more on game over
    };
    for (Case c : {Case{5.1f, "GamePlayPanel", 1}, Case{5.09f, "GameOverPanel", 2}}) {
        FieldWorld w;
        auto& music = w.t->create("Music").add<AudioSource>();
        w.player->hitPoints = c.hitPoints;
        // With 120 frames below the limit, a game over repeated per frame would push the event
        // count far past 2. One of the two is sent at the start in either case.
        w.t.step(120);
        EXPECT_EQ(w.director->PanelName, c.panel) << c.hitPoints;
        EXPECT_EQ(w.events("JungleWave_Failed_0"), c.failedEvents) << c.hitPoints;
        bool over = std::string(c.panel) == "GameOverPanel";
        EXPECT_EQ(w.director->GameOverPanel->activeSelf(), over);
        EXPECT_EQ(w.director->GamePlayPanel->activeSelf(), !over);
        EXPECT_EQ(music.mute, over);
        EXPECT_EQ(w.director->togle, !over);
    }
}

// The number is cut down, not rounded, so 37.8 reads 37. The bar keeps the fraction: 37.8 / 100 =
// 0.378.
TEST(Director, HealthShowsTheWholeHitPointsAndFillsTheBarByHundredths) {
    FieldWorld w;
    auto& text = w.t->create("HealthText").add<Text>();
    auto& bar = w.t->create("HealthBar").add<Image>();
    w.director->HealthText_ = &text;
    w.director->healthimage = &bar;
    w.player->hitPoints = 37.8f;
    w.t.step();
    EXPECT_EQ(text.text(), "37");
    EXPECT_NEAR(bar.fillAmount, 0.378f, 1e-6f);
}

// Three kills make 300 coins and raise the stored DinoKilled to 3. The frame after them gives the
// tally text time to catch up.
TEST(Director, EachKillPaysAHundredCoinsAndCountsOnTheTally) {
    FieldWorld w;
    auto& tally = w.t->create("Kills").add<Text>();
    w.director->enemyLeft = &tally;
    w.t.step();
    for (int i = 0; i < 3; ++i)
        w.director->AddScore();
    w.t.step();
    EXPECT_EQ(w.coins(), 300);
    EXPECT_EQ(w.prefs->getInt("DinoKilled"), 3);
    EXPECT_EQ(tally.text(), "AnimalKilled : 3");
}

// The space is dropped from the scene name, and the whole list is compared, so an extra event or a
// changed order would fail too.
TEST(Director, EventNamesUseTheSceneNameWithoutSpaces) {
    FieldWorld w("Jungle Day");
    w.t.step();
    EXPECT_EQ(w.eventNames(),
              (std::vector<std::string>{"JungleDay_Started", "JungleDayWave_Failed_0"}));
}

// The pause panel leaves the time scale at 1, so game code cannot take an open PausePanel as proof
// that time has stopped. The settings button sets it to 0 and its back button restores it, both
// without waiting for a frame.
TEST(Director, PausingKeepsTimeRunningWhileOnlyTheSettingsButtonStopsIt) {
    FieldWorld w;
    w.t.step();
    w.director->PausedHere();
    w.t.step();
    EXPECT_EQ(w.director->PanelName, "PausePanel");
    EXPECT_TRUE(w.director->PausePanel->activeSelf());
    EXPECT_EQ(w.t->timeScale(), 1);
    w.director->Resume();
    w.t.step();
    EXPECT_EQ(w.director->PanelName, "GamePlayPanel");
    w.director->SettingClicked();
    EXPECT_EQ(w.t->timeScale(), 0);
    w.director->SettingBackClicked();
    EXPECT_EQ(w.t->timeScale(), 1);
}

TEST(Director, AClearedWaveShowsTheCompletePanelTwoSecondsLater) {
    FieldWorld w;
    w.t.step();
    // Starts the routine by name, which spares the test from clearing a wave. The panel is absent
    // at 1.9 s and there by 2.1 s.
    w.director->startRoutine("WaitFroWhile");
    w.t.runFor(1.9);
    EXPECT_EQ(w.director->PanelName, "GamePlayPanel");
    w.t.runFor(0.2);
    EXPECT_EQ(w.director->PanelName, "LevelCompletPanel");
    EXPECT_TRUE(w.director->LevelCompletPanel->activeSelf());
    EXPECT_FALSE(w.director->togle);
}

TEST(Director, LeavingShowsTheSplashAndWaitsFourSecondsOfRealTimeEvenWithTimeStopped) {
    FieldWorld w;
    std::string failure;
    // Keeps the reason of a failed load, so the last check can print it instead of just reporting
    // a timeout.
    w.t->system<Scenes>().onLoadFailed([&](const SceneError& e) { failure = e.what(); });
    w.t.step();
    // Stopping time first is the point of the test: a wait counted in scaled time would not
    // advance at all, and the player would be stuck on the splash.
    w.director->SettingClicked(); // time scale 0
    w.director->LoadScene("Tropical");
    EXPECT_TRUE(w.director->LoadingSplash->activeSelf());
    // Just short of the four seconds, so the old scene must still be active.
    w.t.runFor(3.9);
    EXPECT_EQ(w.t->activeScene().name, "Jungle");
    // The new scene then loads over a few frames.
    EXPECT_TRUE(w.t.runUntil([&] { return w.t->activeScene().name == "Tropical"; }, 2)) << failure;
}

TEST(Director, WithoutThePlayerItSaysSoAndTheHuntIsNotLost) {
    FieldWorld w;
    // A missing player must not be read as zero hit points, which would fall below the 5.1 limit
    // and end the hunt.
    w.director->PlayerHealth = nullptr;
    w.t.step(5);
    EXPECT_EQ(w.director->PanelName, "GamePlayPanel");
}

} // namespace
} // namespace field_test
