// The level director: which level plays, the animals it creates, the count down to the
// completion panel, the unlock of the next level and the ways out of the scene.
#include "tests/game/sniper/LevelWorld.h"

#include <gtest/gtest.h>

namespace sniper_test {
namespace {

using game::DeerGameManager;

TEST(Director, WithoutAStoredLevelItPlaysLevelZeroAtTheWaypoints) {
    LogLines log;
    LevelWorld level;
    level.begin();
    auto& d = level.director;
    EXPECT_EQ(d.CurrentLvl, 0);
    ASSERT_EQ(d.WayPoints->size(), 3u);
    // The order matters because waypoints are addressed by index; the names show that it follows
    // the children of the parent object.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ((*d.WayPoints)[i]->name(), "Waypoint" + std::to_string(i)) << "in child order";

    auto animals = level.animals();
    ASSERT_EQ(animals.size(), 2u);
    EXPECT_EQ(d.currentAnimalCount, 2);
    for (auto* animal : animals) {
        const Vec3 at = animal->object().position();
        // Any waypoint will do, since the test does not fix which animal goes where; the small
        // tolerance absorbs float rounding.
        const bool onAWaypoint =
            std::any_of(d.WayPoints->begin(), d.WayPoints->end(),
                        [&](auto& point) { return glm::distance(point->position(), at) < 1e-4f; });
        EXPECT_TRUE(onAWaypoint);
        EXPECT_EQ(animal->object().name(), "Prey(Clone)");
    }
    EXPECT_TRUE(log.contains("0   Started"));
    EXPECT_TRUE(level.firebaseEvent("Sniper_Level_Start_0"));
}

TEST(Director, TheStoredLevelPlaysAndOneOutsideTheTablePlaysTheNearestLevel) {
    struct Case {
        int stored, plays, animals;
    };
    // The default table has three levels with 2, 3 and 4 animals. A stored 7 is held to the last
    // level, 2, and a stored -3 to level 0, and the start event names the level played, not the
    // stored number.
    const Case cases[] = {{2, 2, 4}, {1, 1, 3}, {7, 2, 4}, {-3, 0, 2}};
    for (const Case& c : cases) {
        LevelWorld level;
        level.prefs->setInt("SniperLvl", c.stored);
        level.begin();
        EXPECT_EQ(level.director.CurrentLvl, c.plays) << c.stored;
        EXPECT_EQ(level.animals().size(), std::size_t(c.animals)) << c.stored;
        EXPECT_TRUE(level.firebaseEvent("Sniper_Level_Start_" + std::to_string(c.plays)));
    }
}

TEST(Director, BrokenTablesAndMissingWaypointsDoNotStopTheScene) {
    {
        LevelWorld noWaypoints({2}, 0);
        // With no waypoint to use, the animals appear at the director's own position, so it is
        // moved away from the origin to make that visible.
        noWaypoints.director.object().setPosition({5, 0, 9});
        noWaypoints.begin();
        ASSERT_EQ(noWaypoints.animals().size(), 2u);
        EXPECT_EQ(noWaypoints.animals()[0]->object().position(), Vec3(5, 0, 9));
    }
    {
        LogLines log;
        LevelWorld noAnimals({3});
        // The list is emptied before begin, so the level exists but has nothing to create: the
        // count stays 0 and the log says why.
        noAnimals.director.AnimalsInfo[0].Animals.clear();
        noAnimals.begin();
        EXPECT_TRUE(noAnimals.animals().empty());
        EXPECT_EQ(noAnimals.director.currentAnimalCount, 0);
        EXPECT_TRUE(log.contains("Sniper level 0 has no animals"));
    }
    {
        LevelWorld noLevels(std::vector<int>{});
        noLevels.begin();
        EXPECT_TRUE(noLevels.animals().empty());
        EXPECT_FALSE(noLevels.firebaseEvent("Sniper_Level_Start_0"));
    }
}

TEST(Director, TheCompletionPanelShowsThreeSecondsAfterTheLastDeathNeverBefore) {
    LogLines log;
    LevelWorld level;
    level.begin();
    auto animals = level.animals();
    // The first death alone must start no countdown, so ten seconds, well over the three needed,
    // pass without a panel.
    animals[0]->Damage(0, 0);
    level.t.runFor(10);
    EXPECT_FALSE(level.completePanel.activeSelf()) << "one animal is still alive";
    EXPECT_FALSE(log.contains("Mission Completed"));

    animals[1]->Damage(0, 0);
    EXPECT_EQ(level.director.currentAnimalCount, 0);
    EXPECT_TRUE(log.contains("Mission Completed"));
    // The count and the log line change at the moment of death; the panel and the completion event
    // wait. They are absent at 2.95 s and present at 3.0 s.
    level.t.runFor(2.95);
    EXPECT_FALSE(level.completePanel.activeSelf());
    EXPECT_FALSE(level.firebaseEvent("Sniper_Level_Complete_0"));
    level.t.runFor(0.05);
    EXPECT_TRUE(level.completePanel.activeSelf());
    EXPECT_TRUE(level.firebaseEvent("Sniper_Level_Complete_0"));
}

// Completion follows from a death that brings the count to zero. A count that starts at zero never
// triggers it.
TEST(Director, ALevelWithoutAnimalsNeverCompletes) {
    LevelWorld level({0});
    level.begin();
    level.t.runFor(10);
    EXPECT_FALSE(level.completePanel.activeSelf());
}

TEST(Director, WinningUnlocksTheNextLevelButNeverPastTheLastOne) {
    struct Case {
        int level;
        int storedMax; // -1: absent
        int maxAfter;
    };
    // The new maximum is the larger of the stored one and the level after this, held to the last
    // level, 2. Winning level 0 with 2 stored keeps 2, winning level 2 cannot give 3, and winning
    // level 1 with 0 stored goes straight to 2.
    const Case cases[] = {{0, -1, 1}, {0, 0, 1}, {2, 2, 2}, {0, 2, 2}, {1, 1, 2}, {1, 0, 2}};
    for (const Case& c : cases) {
        LevelWorld level({1, 1, 1});
        level.prefs->setInt("SniperLvl", c.level);
        if (c.storedMax >= 0) level.prefs->setInt("SniperLvlMax", c.storedMax);
        level.begin();
        // The unlock is stored at the death itself, so it can be read without waiting for the
        // panel.
        level.animals()[0]->Damage(0, 0);
        EXPECT_EQ(level.prefs->getInt("SniperLvlMax"), c.maxAfter)
            << "level " << c.level << " max " << c.storedMax;
    }
}

TEST(Director, EachAnimalIsCountedOnceHoweverOftenItIsHit) {
    LevelWorld level({3});
    level.begin();
    auto animals = level.animals();
    animals[0]->Damage(0, 0);
    level.t.runFor(2);
    animals[0]->Damage(0, 0);
    animals[0]->Damage(0, 0);
    EXPECT_EQ(level.director.currentAnimalCount, 2);
    // Six seconds have now passed since the first hit but only four since the later ones. The
    // animal is gone, so hitting it again did not restart its removal.
    level.t.runFor(4);
    EXPECT_EQ(level.animals().size(), 2u) << "removed 5 s after its death";
}

TEST(Director, NextAdvancesTheStoredLevelExceptOnTheLastOne) {
    struct Case {
        int stored; // -1: absent
        int after;
    };
    // An absent level counts as 0, so Next stores 1. On the last level, 2, the value stays as it
    // is, yet the loading panel still opens within the same call.
    const Case cases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 2}};
    for (const Case& c : cases) {
        LevelWorld level;
        if (c.stored >= 0) level.prefs->setInt("SniperLvl", c.stored);
        level.begin();
        level.director.Next();
        EXPECT_EQ(level.prefs->getInt("SniperLvl"), c.after) << c.stored;
        EXPECT_TRUE(level.loadingPanel.activeSelf());
    }
}

} // namespace
} // namespace sniper_test
