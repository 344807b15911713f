// A sniper level's own setting: the rifle's stand, the waypoints the director takes, the hour
// and the haze, laid out before the director starts.
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sun.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneError.h"
#include "game/sniper/DeerGameManager.h"
#include "game/sniper/SniperLevelSetting.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::Vec3;

// Three levels, no animals; the director has three waypoints and the setting sites for
// levels 0 and 1 only: level 0 with two places, level 1 with four.
const char* kScene = R"({"objects": [
  {"name": "Player", "transform": {"position": [0, 7, 0]}, "children": [
    {"name": "Camera", "components": [{"class": "Camera", "fields": {"farClip": 1500}}]}]},
  {"name": "Rock", "transform": {"position": [0, 0, -3]}},
  {"name": "Sun", "components": [{"class": "Sun", "fields": {"timeOfDay": 9.5}}]},
  {"name": "LevelSetting", "components": [{"class": "SniperLevelSetting", "fields": {
    "Director": "GameManager", "Vantage": "Player", "VantageRock": "Rock", "Sun": "Sun",
    "CameraMain": "Player/Camera",
    "Levels": [
      {"Name": "open", "vantage": [100, 0, -10], "timeOfDay": 12, "fogDistance": 0,
       "waypoints": [[90, 0, 40], [110, 0, 50]]},
      {"Name": "dawn", "vantage": [-50, 2, 0], "timeOfDay": 6.5, "fogDistance": 150,
       "waypoints": [[-60, 0, 100], [-40, 0, 120], [-80, 0, 140], [-20, 0, 160]]}]}}]},
  {"name": "GameManager", "components": [{"class": "DeerGameManager", "fields": {
    "AnimalsInfo": [{"AnimalCount": 0}, {"AnimalCount": 0}, {"AnimalCount": 0}]}}],
   "children": [{"name": "Waypoint0", "transform": {"position": [0, 0, 50]}},
                {"name": "Waypoint1", "transform": {"position": [10, 0, 60]}},
                {"name": "Waypoint2", "transform": {"position": [20, 0, 70]}}]}]})";

// Loads a small sniper scene with a chosen stored level and checks what the level's setting made
// of it before the director took its waypoints. The level goes into the preferences, the load lays
// out the stand, rock, waypoints, hour and haze, and the first step starts the director, which
// reads the waypoints left to it. The tests compare positions and fields with the scene's own
// values. They also cover a level without a site, stored levels outside the table and sites the
// load must refuse.
class LevelSettingTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    std::shared_ptr<engine::PreferenceStore> prefs{engine::PreferenceStore::inMemory()};
    SniperLevelSetting* setting = nullptr;
    DeerGameManager* director = nullptr;

    void SetUp() override { w->setPrefs(prefs); }
    // The level is stored before the load because the setting reads it while laying out the scene.
    // The pointers are fetched again on each call, since a load replaces the objects they pointed
    // to.
    void play(int level, const std::string& scene = kScene) {
        prefs->setInt("SniperLvl", level);
        w.loadSceneJson(scene);
        w.step(); // the director's start
        setting = w->findFirst<SniperLevelSetting>();
        director = w->findFirst<DeerGameManager>();
        ASSERT_TRUE(setting && director);
    }
    // Reads the director's own list and not the scene's children, so it shows what the director
    // took, in its order.
    std::vector<Vec3> waypoints() const {
        std::vector<Vec3> out;
        for (const auto& point : *director->WayPoints)
            out.push_back(point->position());
        return out;
    }
    Vec3 at(const char* path) { return w->findByPath(path)->position(); }
    float hour() { return w->findFirst<engine::Sun>()->timeOfDay; }
    float farClip() { return w->findFirst<engine::Camera>()->farClip; }
};

TEST_F(LevelSettingTest, ALevelsSiteMovesTheStandTheWaypointsTheHourAndTheHaze) {
    struct Case {
        int level;
        std::vector<Vec3> places;
        Vec3 stand;
        float hour, farClip;
    };
    // The vantage's y is ground height, to which the scene's 7 is added: 0 + 7 for level 0, 2 + 7
    // = 9 for level 1. A fog distance of 150 brings the far clip to 300, twice as far.
    for (const Case& c : {Case{0, {{90, 0, 40}, {110, 0, 50}}, {100, 7, -10}, 12, 1500},
                          Case{1,
                               {{-60, 0, 100}, {-40, 0, 120}, {-80, 0, 140}, {-20, 0, 160}},
                               {-50, 9, 0},
                               6.5f,
                               300}}) {
        SCOPED_TRACE(c.level);
        // The second case loads the scene anew, so its moves start from the scene's positions and
        // not from those of level 0.
        play(c.level);
        EXPECT_EQ(setting->applied, c.level);
        // The scene has three waypoints: level 0 must drop one and level 1 must gain one.
        EXPECT_EQ(waypoints(), c.places) << "the director takes exactly the level's places";
        EXPECT_EQ(at("Player"), c.stand) << "the stand keeps its height over the ground";
        // The rock starts at (0, 0, -3) and the player at (0, 7, 0), and this difference is
        // carried along to the new stand.
        EXPECT_EQ(at("Rock"), c.stand + Vec3(0, -7, -3)) << "the rock stays under the rifle";
        EXPECT_FLOAT_EQ(hour(), c.hour);
        EXPECT_FLOAT_EQ(farClip(), c.farClip) << "haze 0 keeps the scene's clear air";
    }
}

TEST_F(LevelSettingTest, SetAsideWaypointsAreKeptButNotTakenAndPlacedOnesFaceAcross) {
    play(0);
    // Two of the three waypoints stay with the director for the level's two places; the third is
    // moved under the setting and not destroyed.
    EXPECT_EQ(w->findByPath("GameManager")->children().size(), 2u);
    EXPECT_EQ(w->findByPath("LevelSetting")->children().size(), 1u);
    // A waypoint straight ahead of the stand turns its animals side-on to the rifle.
    engine::SceneObject* first = w->findByPath("GameManager")->children()[0];
    const Vec3 toStand = glm::normalize(at("Player") - first->position());
    // Near 0 means at right angles to the line to the stand, within about 6 degrees. The height is
    // left out, as the rifle stands 7 above the waypoint.
    EXPECT_NEAR(glm::dot(first->forward(), Vec3(toStand.x, 0, toStand.z)), 0, 0.1f);
}

TEST_F(LevelSettingTest, ALevelWithoutASiteKeepsTheSceneAsItIs) {
    play(2);
    // -1 says that no site was applied; the waypoints, stand, hour and far clip must then be the
    // scene's own.
    EXPECT_EQ(setting->applied, -1);
    EXPECT_EQ(waypoints(), (std::vector<Vec3>{{0, 0, 50}, {10, 0, 60}, {20, 0, 70}}));
    EXPECT_EQ(at("Player"), Vec3(0, 7, 0));
    EXPECT_FLOAT_EQ(hour(), 9.5f);
    EXPECT_FLOAT_EQ(farClip(), 1500);
}

TEST_F(LevelSettingTest, AStoredLevelPastTheTableTakesTheSiteOfTheLevelThatPlays) {
    // The setting has to bring the stored number into range just as the director does, or the two
    // would prepare and play different levels.
    play(7); // the director plays its last level, 2, which has no site
    EXPECT_EQ(director->CurrentLvl, 2);
    EXPECT_EQ(setting->applied, -1);
    play(-3); // and a negative one plays level 0
    EXPECT_EQ(director->CurrentLvl, 0);
    EXPECT_EQ(setting->applied, 0);
}

TEST_F(LevelSettingTest, ABadSiteIsRefusedNamingTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Each case spoils one value of an otherwise good scene: an hour past the day's end, a
    // negative distance and an empty list of places.
    for (const Case& c : {Case{R"("timeOfDay": 12)", R"("timeOfDay": 25)", "timeOfDay must be"},
                          Case{R"("fogDistance": 150)", R"("fogDistance": -1)", "fogDistance"},
                          Case{R"([[90, 0, 40], [110, 0, 50]])", "[]", "waypoints"}}) {
        std::string scene = kScene;
        // The text to replace must occur in kScene exactly as written; if it does not, find gives
        // npos and replace throws std::out_of_range.
        scene.replace(scene.find(c.from), std::string(c.from).size(), c.to);
        try {
            // The refusal has to come from the load itself; no step is taken, so the director
            // never starts on a bad site.
            w.loadSceneJson(scene, "Broken");
            ADD_FAILURE() << c.to;
        } catch (const engine::SceneError& e) {
            const std::string what = e.what();
            // The message has to name both the object and the field, so a scene's author can find
            // the bad value.
            EXPECT_NE(what.find("LevelSetting"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace game
