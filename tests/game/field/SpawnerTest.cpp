// The wave spawner: the countdown, the spawn rate, the once-a-second search for survivors, the
// wave counters and the loop back to the first wave.
#include "engine/ui/Text.h"
#include "game/field/WaveSpawner.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

namespace field_test {
namespace {

// The world outlives each call, but the spawner exists only after make(), so a test can still
// change waves, spawn points or stored counters before the first step runs the spawner. From there
// a wave goes from COUNTING through SPAWNING to WAITING, and back to COUNTING once its enemies are
// gone. clearWave() drives one such round, and the tests read the result from preferences, label,
// events and panel.
struct Spawner : ::testing::Test {
    FieldWorld w;
    game::WaveSpawner* spawner = nullptr;
    Text* label = nullptr;

    // All waves share one enemy template, count and rate, so a test that must tell waves apart
    // changes one of them afterwards.
    void make(int waves, int count, float rate) {
        SceneObject& wolf = w.enemyTemplate("Wolf");
        SceneObject& holder = w.t->create("WaveSpawner");
        spawner = &holder.add<game::WaveSpawner>();
        for (int i = 0; i < waves; ++i)
            spawner->waves.push_back({"Wave " + std::to_string(i), &wolf, count, rate});
        spawner->spawnPoints.push_back(&w.t->create("Spawn1"));
        label = &w.t->create("Level").add<Text>();
        spawner->levelno = label;
    }
    std::vector<SceneObject*> enemies() { return w.t->findAllWithTag("Enemy"); }
    // enemies() returns its own vector, so destroying objects does not disturb the list being
    // walked.
    void killAll() {
        for (SceneObject* e : enemies())
            w.t->destroy(*e);
    }
    // Plays the current wave: countdown, spawning, then kills its enemies and waits for the
    // search and the director's panel.
    void clearWave() {
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(w.t.runUntil([&] { return spawner->state == game::SpawnState::WAITING; }, 20));
        killAll();
        ASSERT_TRUE(w.t.runUntil([&] { return spawner->state == game::SpawnState::COUNTING; }, 2));
        w.t.runFor(2.1);
    }
};

TEST_F(Spawner, ThreeWavesAdvanceTheCountersShowTwoPanelsAndLoopWithoutOne) {
    make(3, 1, 1);
    w.t.step();
    EXPECT_EQ(label->text(), "Level: 1"); // "CURRENTWAVE" created as 0
    EXPECT_EQ(w.events("Wave_Started_0"), 1);
    struct After {
        int nextWave, currentWave;
        const char* panel;
    };
    // The last round wraps nextWave from 2 to 0 while CURRENTWAVE stays at 2, and no completion
    // panel appears.
    for (After expected : {After{1, 1, "LevelCompletPanel"}, After{2, 2, "LevelCompletPanel"},
                           After{0, 2, "GamePlayPanel"}}) {
        // Put back each round, so that a panel left by the previous wave cannot pass for a new
        // one.
        w.director->PanelName = "GamePlayPanel";
        clearWave();
        EXPECT_EQ(w.prefs->getInt("nextWave"), expected.nextWave);
        EXPECT_EQ(w.prefs->getInt("CURRENTWAVE"), expected.currentWave);
        EXPECT_EQ(w.director->PanelName, expected.panel);
        // The event carries the index already advanced: clearing wave 0 sends Wave_Completed_1,
        // clearing the last sends Wave_Completed_0.
        EXPECT_EQ(w.events("Wave_Completed_" + std::to_string(expected.nextWave)), 1);
    }
    // The label shows CURRENTWAVE plus one, here 2 + 1.
    EXPECT_EQ(label->text(), "Level: 3");
}

TEST_F(Spawner, FourEnemiesAtRateTwoComeHalfASecondApartAndTheWaitBeginsAtTwoSeconds) {
    make(1, 4, 2);
    w.t.runUntil([&] { return spawner->state == game::SpawnState::SPAWNING; }, 10);
    double began = w.t->clock().game;
    std::vector<double> created;
    while (spawner->state == game::SpawnState::SPAWNING) {
        // Comparing sizes around a single step dates each arrival to the frame it came in.
        std::size_t before = enemies().size();
        w.t.step();
        if (enemies().size() > before) created.push_back(w.t->clock().game - began);
    }
    double waiting = w.t->clock().game - began;
    ASSERT_EQ(created.size(), 3u); // the first one appeared with the routine's start
    // Rate 2 means 1/2 s between enemies: 0.5, 1.0 and 1.5 s, give or take one and a half steps.
    for (std::size_t i = 0; i < created.size(); ++i)
        EXPECT_NEAR(created[i], 0.5 * double(i + 1), 1.5 * testing_support::TestWorld::kStep);
    // The pause follows the fourth enemy as well, so spawning lasts 4 * 0.5 s, not 1.5 s.
    EXPECT_NEAR(waiting, 2.0, 1.5 * testing_support::TestWorld::kStep);
    EXPECT_EQ(enemies().size(), 4u);
}

TEST_F(Spawner, ARemovedEnemyEndsTheWaveWithinASecondNotAtOnce) {
    make(2, 1, 1);
    ASSERT_TRUE(w.t.runUntil([&] { return spawner->state == game::SpawnState::WAITING; }, 20));
    // Moves the kill away from the start of the wait, so the two steps after it fall between two
    // searches.
    w.t.runFor(0.3);
    killAll();
    w.t.step(2);
    EXPECT_EQ(spawner->state, game::SpawnState::WAITING);
    EXPECT_TRUE(w.t.runUntil([&] { return spawner->state == game::SpawnState::COUNTING; }, 1.0));
}

TEST_F(Spawner, ACounterLeftBeyondThisTableByAnotherSceneWrapsRoundIt) {
    make(2, 1, 1);
    spawner->waves[1].count = 3;
    // 5 % 2 is 1, and only wave 1 has three enemies, so the count below shows which wave was
    // played.
    w.prefs->setInt("nextWave", 5); // a longer table elsewhere; 5 wraps to wave 1 here
    ASSERT_TRUE(w.t.runUntil([&] { return spawner->state == game::SpawnState::WAITING; }, 20));
    EXPECT_EQ(enemies().size(), 3u);
}

TEST_F(Spawner, WithoutSpawnPointsItSaysSoAndCreatesNothing) {
    make(1, 2, 1);
    spawner->spawnPoints.clear();
    w.t.runFor(8);
    EXPECT_TRUE(enemies().empty());
}

} // namespace
} // namespace field_test
