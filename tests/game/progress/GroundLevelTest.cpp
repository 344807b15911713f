// A hunting ground's level: the level chosen in its list sets what plays beside the waves, and
// the first wave cleared opens the list's next level, once.
#include "game/progress/GroundLevel.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/LockingManagementAncient.h"
#include "game/frontend/LockingManagementDesert.h"
#include "game/frontend/LockingManagementJungle.h"
#include "game/frontend/LockingManagementModren.h"
#include "game/frontend/LockingManagementModrenNight.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace progress_test {
namespace {

using game::SpawnState;

// The lists' level numbers live for the run: each test leaves them as it found them.
struct ChosenLevels : ::testing::Test {
    // The order matters: index i here must be the same list as index i of the names in the first
    // test, "JL" for the jungle up to "MMLN" for the modern night.
    int* numbers[5] = {&game::LockingManagementJungle::LevelNumberJ,
                       &game::LockingManagementDesert::LevelNumber,
                       &game::LockingManagementAncient::LevelNumberAncient,
                       &game::LockingManagementModren::LevelNumberMMD,
                       &game::LockingManagementModrenNight::LevelNumberMMN};
    int saved[5] = {};
    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            saved[i] = *numbers[i];
    }
    // GoogleTest runs this even when an assertion has ended the test early, so a changed number
    // does not leak into the next test.
    void TearDown() override {
        for (int i = 0; i < 5; ++i)
            *numbers[i] = saved[i];
    }
};

// A small world with one GroundLevel wired to a spawner, a sun and three groups. Its constructor
// loads the scene and runs a frame, so the chosen level number has to be set before a Ground is
// made.
struct Ground {
    testing_support::TestWorld t;
    std::shared_ptr<engine::PreferenceStore> prefs{engine::PreferenceStore::inMemory()};
    game::GroundLevel* level = nullptr;
    game::WaveSpawner* spawner = nullptr;

    explicit Ground(const std::string& list) {
        // The store is put in place before the scene is loaded, so the level's components work on
        // the one the test reads.
        t->setPrefs(prefs);
        // The spawner is switched off: the test moves its state as its waves would.
        t.loadSceneJson(R"({"objects": [
            {"name": "Spawner", "components": [{"class": "WaveSpawner", "enabled": false}]},
            {"name": "Sun", "components": [{"class": "Sun", "fields": {"timeOfDay": 10}}]},
            {"name": "Beside", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
            {"name": "Level", "components": [{"class": "GroundLevel", "fields": {
                "list": ")" +
                        list + R"(", "spawner": "Spawner", "sun": "Sun",
                "groups": ["Beside/A", "Beside/B", "Beside/C"], "timesOfDay": [9, 18.5, 21]}}]}]})");
        // The world owns both components; these pointers are good only as long as this Ground
        // lives.
        level = t->findFirst<game::GroundLevel>();
        spawner = t->findFirst<game::WaveSpawner>();
        t.step();
    }
    void enter(SpawnState s) {
        spawner->state = s;
        // A frame runs after every change, so the level gets to see each state and not just the
        // last one set.
        t.step();
    }
    // The order is what makes a cleared wave: spawning, waiting for the animals to fall, then
    // counting down to the next. The step from WAITING to COUNTING is the one that opens a level.
    void clearWave() {
        enter(SpawnState::SPAWNING);
        enter(SpawnState::WAITING);
        enter(SpawnState::COUNTING);
    }
    bool shown(const char* path) { return t->findByPath(path)->activeSelf(); }
};

TEST_F(ChosenLevels, AClearedWaveOfLevelThreeOpensLevelFourOfItsOwnListOnce) {
    const char* lists[5] = {"JL", "L", "AL", "MMLD", "MMLN"};
    for (int i = 0; i < 5; ++i) {
        // Names the list in any failure, since the same checks run for all five.
        SCOPED_TRACE(lists[i]);
        *numbers[i] = 3;
        Ground g(lists[i]);
        EXPECT_EQ(g.level->level, 3);
        g.enter(SpawnState::SPAWNING);
        g.enter(SpawnState::WAITING);
        EXPECT_FALSE(g.prefs->hasKey(std::string(lists[i]) + "4"))
            << "written before the wave fell";
        g.enter(SpawnState::COUNTING);
        // Level 3 of "JL" writes "JL4" as 1, and likewise for the other lists.
        EXPECT_EQ(g.prefs->getInt(std::string(lists[i]) + "4"), 1);
        EXPECT_TRUE(g.level->won);
        // The next wave of the same visit opens nothing more.
        g.prefs->setInt(std::string(lists[i]) + "4", 7);
        // The 7 set above is a marker: opening the level again would put 1 over it. The missing
        // fifth key shows that a second wave does not move on to a further level either.
        g.clearWave();
        EXPECT_EQ(g.prefs->getInt(std::string(lists[i]) + "4"), 7);
        EXPECT_FALSE(g.prefs->hasKey(std::string(lists[i]) + "5"));
        *numbers[i] = saved[i];
    }
}

TEST_F(ChosenLevels, AHuntStartedWithoutAChoicePlaysLevelOneAndTheLastLevelOpensNothing) {
    game::LockingManagementDesert::LevelNumber = 0; // before any choice
    {
        Ground g("L");
        // A number of 0 means that no choice was made and counts as level 1, so the cleared wave
        // opens "L2".
        EXPECT_EQ(g.level->level, 1);
        g.clearWave();
        EXPECT_EQ(g.prefs->getInt("L2"), 1);
    }
    // Ten is the last level. The wave still counts as won, but no key for an eleventh is written.
    // This Ground has a store of its own, so nothing from the block above is in it.
    game::LockingManagementDesert::LevelNumber = 10;
    Ground g("L");
    g.clearWave();
    EXPECT_TRUE(g.level->won);
    EXPECT_FALSE(g.prefs->hasKey("L11"));
}

TEST_F(ChosenLevels, TheLevelPicksItsGroupAndHourAndLaterLevelsKeepTheLast) {
    struct Case {
        int level;
        const char* group;
        float hour;
    };
    for (Case c : {Case{1, "Beside/A", 9}, Case{2, "Beside/B", 18.5f}, Case{7, "Beside/C", 21}}) {
        SCOPED_TRACE(c.level);
        // Level n takes entry n - 1 of the groups and hours: level 2 gives Beside/B at 18.5. Level
        // 7 is beyond the three entries and keeps the last, Beside/C at 21.
        game::LockingManagementAncient::LevelNumberAncient = c.level;
        Ground g("AL");
        for (const char* group : {"Beside/A", "Beside/B", "Beside/C"})
            EXPECT_EQ(g.shown(group), std::string(group) == c.group) << group;
        // The scene starts the sun at 10, which is none of the expected hours, so a level that
        // left it alone would fail here.
        EXPECT_FLOAT_EQ(g.t->findFirst<engine::Sun>()->timeOfDay, c.hour);
    }
}

TEST_F(ChosenLevels, AnUnknownListIsReportedAndOpensNothing) {
    Ground g("XL");
    g.clearWave();
    // Unlike the last level of a known list, a list with an unknown name does not even count its
    // cleared wave as won.
    EXPECT_FALSE(g.level->won);
    EXPECT_FALSE(g.prefs->hasKey("XL2"));
}

} // namespace
} // namespace progress_test
