/*
 * Checks how a level number becomes a playable course: which record it picks, which values a scene
 * file may give a level, and where the finish, gates, trees and rocks end up. The course cases
 * call play(level), then compare the placed objects with the numbers in course(). Positions are
 * judged against the road itself, through roadX for its centre line and onRoad for its ground, so
 * the checks follow the bends. A pointer taken from one scene is of no use once play or Next has
 * put another in its place.
 */
#include "tests/game/field/JungleCarWorld.h"

#include <cmath>

namespace game {
namespace {

using engine::Vec3;

TEST(CourseLayoutIndex, EachMountainLevelPlaysItsOwnRecord) {
    struct Case {
        int level, index;
    };
    // The level is held within the records that exist: with 29 of them the last index is 28, so
    // level 29 gives 28 and level -2 gives 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{28, 28}, Case{29, 28}, Case{-2, 0}})
        EXPECT_EQ(CourseLayout::indexFor(c.level, 29), c.index) << c.level;
}

class CourseLayoutTest : public JungleCarWorld {};

TEST_F(CourseLayoutTest, ALevelWithoutLengthOrTimeIsRefusedNamingTheField) {
    struct Case {
        const char* level;
        const char* message;
    };
    for (Case c : {Case{R"({"length": 0})", "length must be above 0"},
                   Case{R"({"timeAllowed": -5})", "timeAllowed must be above 0"},
                   Case{R"({"trees": -1})", "trees must be at least 0"}}) {
        // The bad record comes second, after an empty one that has to load on its defaults, so the
        // complaint must be about the field under test.
        const std::string scene = R"({"objects": [{"name": "Course", "components": [
            {"class": "CourseLayout", "fields": {"levels": [{}, )" +
                                  std::string(c.level) + "]}}]}]}";
        try {
            w.loadSceneJson(scene, "Broken");
            // Reached only if the load raised nothing. ADD_FAILURE notes that without leaving the
            // loop, so the remaining records are still tried.
            ADD_FAILURE() << "loaded " << c.level;
        } catch (const engine::SceneError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Course"), std::string::npos) << what;
            EXPECT_NE(what.find("levels"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(CourseLayoutTest, TheSceneHoldsLevelZeroToTwentyEightThatGrowHarder) {
    play(1);
    // ASSERT, because front() and back() below are undefined on an empty list.
    ASSERT_EQ(layout->levels.size(), 29u);
    const CourseLevel& first = layout->levels.front();
    const CourseLevel& last = layout->levels.back();
    EXPECT_GT(last.length, first.length * 2);
    EXPECT_LT(last.timeAllowed / last.length, first.timeAllowed / first.length)
        << "less time per metre";
    EXPECT_GT(last.trees + last.rocks + last.roadRocks, 2 * (first.trees + first.rocks));
    EXPECT_GT(last.checkpoints, first.checkpoints);
}

TEST_F(CourseLayoutTest, LaysTheLevelsCourseFromStartToFinish) {
    for (int level : {0, 1, 12, 28}) {
        SCOPED_TRACE(level);
        play(level);
        const CourseLevel& c = course();
        EXPECT_EQ(layout->courseIndex, level);
        EXPECT_EQ(w->findByPath("Canvas/GamePlayPanel/Level")->get<engine::Text>()->text(),
                  "Level " + std::to_string(level));
        // One step of the countdown has already run when play returns, so exactly one kStep is
        // missing from the full time.
        EXPECT_FLOAT_EQ(director->TimeLeft,
                        c.timeAllowed - float(testing_support::TestWorld::kStep));
        const Vec3 finish = w->findByPath("Course/Finish")->position();
        EXPECT_NEAR(finish.z, c.length, 1e-3);
        EXPECT_NEAR(finish.x, layout->roadX(c.length), 1e-3);
        EXPECT_NEAR(glm::length(car->position() - w->findByPath("Course/Start")->position()), 0,
                    0.3)
            << "the car waits at the start";
        int gates = 0;
        // Starting at 0 with a strict comparison puts the first gate beyond z 0 and refuses two
        // gates at the same z.
        float lastZ = 0;
        for (auto* gate : w->findByPath("Course/Checkpoints")->children())
            if (gate->activeSelf()) {
                EXPECT_GT(gate->position().z, lastZ) << "in order along the road";
                lastZ = gate->position().z;
                ++gates;
            }
        EXPECT_EQ(gates, c.checkpoints);
        EXPECT_LT(lastZ, c.length);
        EXPECT_EQ(int(obstacles("CoursePine").size()), c.trees);
        // Rocks beside the road and rocks on it share one name, so the count is the sum of both
        // fields.
        EXPECT_EQ(int(obstacles("CourseRock").size()), c.rocks + c.roadRocks);
    }
}

// Each course swings, goes up and down the valley's ridges and has rocks on the road, which
// keep clear of the gates; from level 1 on a gate stands off the straight line from the start.
TEST_F(CourseLayoutTest, EveryCourseBendsClimbsAndHasRocksOnTheRoadAwayFromTheGates) {
    for (int level = 0; level <= 28; ++level) {
        SCOPED_TRACE(level);
        play(level);
        const CourseLevel& c = course();
        EXPECT_GT(c.bend, 0);
        EXPECT_GE(c.roadRocks, 1);
        // Both start far outside the heights expected, so the first sample replaces them.
        float low = 1e9f, high = -1e9f;
        for (float z = 0; z <= c.length; z += 5) {
            low = std::min(low, layout->onRoad(z).y);
            high = std::max(high, layout->onRoad(z).y);
        }
        EXPECT_GT(high - low, 4) << "a climb";
        // The finish is in the list from the start, so road rocks must keep 20 m from it as well
        // as from the gates.
        std::vector<float> lines{c.length};
        float widest = 0;
        for (auto* gate : w->findByPath("Course/Checkpoints")->children())
            if (gate->activeSelf()) {
                lines.push_back(gate->position().z);
                widest = std::max(widest, std::abs(gate->position().x - car->position().x));
            }
        if (level >= 1) {
            EXPECT_GT(widest, 10) << "a gate off the straight line";
        }
        const float half = layout->roadWidth / 2;
        for (auto* rock : obstacles("CourseRock")) {
            const Vec3 at = rock->position();
            // A rock exactly half the width from the centre counts as off the road. On a road 8
            // wide, 3.9 would be on it and 4 beside it.
            if (std::abs(at.x - layout->roadX(at.z)) >= half) continue;
            for (float line : lines)
                EXPECT_GE(std::abs(at.z - line), 20) << "a road rock at " << at.z;
        }
    }
}

// PLAY from the shop leaves the mountain level at 0: its win opens level 1 and Next plays
// level 1's course, not the one just won.
TEST_F(CourseLayoutTest, LevelZeroHasItsOwnCourseAndNextLeadsToLevelOne) {
    play(0);
    // Copied by value, since the finish object belongs to a scene that Next replaces.
    const Vec3 finishZero = w->findByPath("Course/Finish")->position();
    referee->outcome = "Finished";
    director->startRoutine("WaitFroWhile");
    w.runFor(2.1);
    ASSERT_EQ(director->PanelName, "LevelCompletPanel");
    EXPECT_EQ(w->prefs().getInt("ML1"), 1);
    director->Next();
    // The next scene arrives some frames after the call. The old director serves only as an
    // address to compare with and is not read again.
    ASSERT_TRUE(w.runUntil([&] { return w->findFirst<GameMaster1>() != director; }, 2));
    w.step();
    // Next loaded this scene without play, so the fixture's layout has to be looked up again
    // before it is read.
    layout = w->findFirst<CourseLayout>();
    EXPECT_EQ(layout->courseIndex, 1);
    EXPECT_EQ(w->findByPath("Canvas/GamePlayPanel/Level")->get<engine::Text>()->text(), "Level 1");
    EXPECT_GT(glm::length(w->findByPath("Course/Finish")->position() - finishZero), 1)
        << "another course";
}

TEST_F(CourseLayoutTest, TreesStandOffTheRoadAndTheRoadsRocksOnIt) {
    play(28);
    const float half = layout->roadWidth / 2;
    // Sideways distance from the road's centre at the object's own z. Where the centre is at x 12,
    // an object at x 9 is 3 away.
    auto offRoad = [&](engine::SceneObject* o) {
        return std::abs(o->position().x - layout->roadX(o->position().z));
    };
    for (auto* pine : obstacles("CoursePine"))
        EXPECT_GE(offRoad(pine), half) << pine->position().z;
    int onRoad = 0;
    for (auto* rock : obstacles("CourseRock"))
        onRoad += offRoad(rock) < half;
    EXPECT_EQ(onRoad, course().roadRocks);
    // onRoad's second argument is the offset from the centre line, here with its sign kept: x 9
    // where the centre is at 12 gives -3. The height is therefore taken under the object and not
    // at mid-road.
    for (auto* o : w->findByPath("Course/Obstacles")->children())
        EXPECT_NEAR(
            o->position().y,
            layout->onRoad(o->position().z, o->position().x - layout->roadX(o->position().z)).y,
            1e-3)
            << "stands on the ground";
}

TEST_F(CourseLayoutTest, ALevelLaysTheSameCourseEachTime) {
    play(9);
    // Positions are kept as values, then compared exactly and in child order, so a changed order
    // fails as much as a moved rock.
    std::vector<Vec3> first;
    for (auto* o : w->findByPath("Course/Obstacles")->children())
        first.push_back(o->position());
    play(9);
    std::vector<Vec3> second;
    for (auto* o : w->findByPath("Course/Obstacles")->children())
        second.push_back(o->position());
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace game
