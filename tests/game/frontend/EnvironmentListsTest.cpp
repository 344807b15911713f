// The six environment level lists and the environment chooser's locks, in the menu scene.
#include "game/frontend/EnvLocking.h"
#include "game/frontend/LockingManagementAncient.h"
#include "game/frontend/LockingManagementDesert.h"
#include "game/frontend/LockingManagementJungle.h"
#include "game/frontend/LockingManagementModren.h"
#include "game/frontend/LockingManagementModrenNight.h"
#include "game/frontend/LockingManagementMountain.h"
#include "game/frontend/PanelSwitching.h"
#include "tests/game/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// One row per level list, so that the same checks run over all six. A level's preference key is
// the prefix followed by its number, as in "JL2", and `levels` is also the number of the last
// level.
struct Environment {
    const char* name; // of its panel, "Canvas/<name>Levels"
    const char* prefix;
    int levels;
};
// Tests pick rows by position (0 Jungle, 2 Mountain, 4 ModernDay), so a new row belongs at the
// end.
const Environment kEnvironments[] = {{"Jungle", "JL", 10},      {"Desert", "L", 10},
                                     {"Mountain", "ML", 28},    {"Ancient", "AL", 10},
                                     {"ModernDay", "MMLD", 10}, {"ModernNight", "MMLN", 10}};

// Levels count from 1, in the object names as in the keys.
std::string slot(const Environment& e, int n) {
    return std::string("Canvas/") + e.name + "Levels/Levels/Level" + std::to_string(n);
}

// Each test starts in a menu that has run one frame on empty preferences. A change to a key
// reaches the Open and Locked objects on a later step, and only while the list's panel is shown,
// so tests open the panel, write the key, step and then look.
struct Lists : ::testing::Test {
    FrontendWorld w;
    void SetUp() override {
        w.load("MainMenu");
        w.t.step();
    }
    void openPanel(const Environment& e) {
        w.the<game::PanelSwitching>().Open(&w.at(std::string("Canvas/") + e.name + "Levels"));
    }
    bool open(const Environment& e, int n) { return w.at(slot(e, n) + "/Open").activeSelf(); }
    bool locked(const Environment& e, int n) { return w.at(slot(e, n) + "/Locked").activeSelf(); }
};

TEST_F(Lists, OnlyAOneUnderTheLevelKeyOpensALevel) {
    for (const Environment& e : kEnvironments) {
        openPanel(e);
        w.t.step();
        EXPECT_TRUE(open(e, 1)) << e.name << ": level 1 is always open";
        for (int n = 2; n <= e.levels; ++n)
            EXPECT_TRUE(locked(e, n) && !open(e, n)) << e.name << " " << n;
        // Three keys against one rule: 1 opens level 2, 2 leaves level 3 locked, and 1 on the last
        // level shows that the list reaches its end, which is 28 for Mountain and 10 for the
        // others.
        w.prefs->setInt(std::string(e.prefix) + "2", 1);
        w.prefs->setInt(std::string(e.prefix) + "3", 2);
        w.prefs->setInt(std::string(e.prefix) + std::to_string(e.levels), 1);
        w.t.step();
        EXPECT_TRUE(open(e, 2) && !locked(e, 2)) << e.name;
        EXPECT_TRUE(locked(e, 3) && !open(e, 3)) << e.name << ": 2 is not 1";
        EXPECT_TRUE(open(e, e.levels)) << e.name << ": its last level";
    }
}

TEST_F(Lists, AHiddenJungleListShowsAChangeOnlyOnceItIsShownAgain) {
    const Environment& jungle = kEnvironments[0];
    // Written while the panel is closed: the step below leaves the slot as it was, and the first
    // step after opening brings it up to date.
    w.prefs->setInt("JL2", 1);
    w.t.step();
    EXPECT_FALSE(open(jungle, 2));
    openPanel(jungle);
    w.t.step();
    EXPECT_TRUE(open(jungle, 2));
}

TEST_F(Lists, AnOutdoorLevelRecordsTheChoiceAndLeavesForTheShop) {
    w.the<game::LockingManagementDesert>().LoadDesertLevel(3);
    w.the<game::LockingManagementDesert>().LoadDesertLevel(3); // a second press loads nothing more
    EXPECT_EQ(w.prefs->getString("scene"), "Desert");
    EXPECT_EQ(w.prefs->getString("mode"), "notModern");
    EXPECT_EQ(w.prefs->getInt("mode"), 0) << "read as a number, the mode string gives 0";
    // The chosen number is a static of the class, not a preference. It outlives the scene and also
    // this test's world, so a test must set it before reading it.
    EXPECT_EQ(game::LockingManagementDesert::LevelNumber, 3);
    EXPECT_TRUE(w.shown("Canvas/LoadingCover"));
    w.t.step(4);
    EXPECT_EQ(w.scene(), "Inventory");
    // Remembers which load of the shop is active. A second load would bring a scene with another
    // id, and the eight further steps give it twice the time the first one had.
    int marker = w.t->findByName("InventoryMarker") ? w.t->activeScene().id : -1;
    w.t.step(8);
    EXPECT_EQ(w.t->activeScene().id, marker) << "the shop is not loaded a second time";
}

TEST_F(Lists, TheMountainLevelButtonSetsTheNumberTheVehicleHuntPlays) {
    // press() does not ask whether the panel is shown, so the list need not be opened first; level
    // 1 needs no key.
    w.press(slot(kEnvironments[2], 1) + "/Open");
    EXPECT_EQ(game::LockingManagementMountain::LevelNumberM, 1);
    EXPECT_EQ(w.prefs->getString("scene"), "Mountain");
}

TEST_F(Lists, AnEraLevelIsChosenFirstAndItsSceneButtonLeaves) {
    auto& ancient = w.the<game::LockingManagementAncient>();
    // Choosing writes the number and the mode but starts no load, which the four steps below
    // confirm.
    ancient.LoadLevel1(2);
    EXPECT_EQ(game::LockingManagementAncient::LevelNumberAncient, 2);
    EXPECT_EQ(w.prefs->getString("mode"), "ancient");
    w.t.step(4);
    EXPECT_EQ(w.scene(), "MainMenu") << "the level button alone stays";
    // The name given is only recorded under "scene"; the scene that loads next is the shop.
    ancient.LoadScene("Ancient");
    EXPECT_EQ(w.prefs->getString("scene"), "Ancient");
    w.t.step(4);
    EXPECT_EQ(w.scene(), "Inventory");
}

TEST_F(Lists, TheModernListsWriteTheirModes) {
    // One press on the day list writes number, mode and scene together.
    w.press(slot(kEnvironments[4], 1) + "/Open");
    EXPECT_EQ(game::LockingManagementModren::LevelNumberMMD, 1);
    EXPECT_EQ(w.prefs->getString("mode"), "modernDay");
    EXPECT_EQ(w.prefs->getString("scene"), "ModernDay");
    w.the<game::LockingManagementModrenNight>().LoadLevel1(4);
    EXPECT_EQ(game::LockingManagementModrenNight::LevelNumberMMN, 4);
    EXPECT_EQ(w.prefs->getString("mode"), "modernNight");
}

TEST_F(Lists, TheChooserShowsItsTwoLockedEnvironmentsByTheirKeys) {
    const std::string cards = "Canvas/EnvironmentPanel/Cards/";
    w.t.step();
    EXPECT_TRUE(w.at(cards + "Ancient/Locked").activeSelf());
    EXPECT_FALSE(w.at(cards + "Ancient/Open").activeSelf());
    // "mode1" belongs to Ancient and "mode2" to ModernNight. As with the levels only 1 unlocks, so
    // the 3 leaves ModernNight locked.
    w.prefs->setInt("mode1", 1);
    w.prefs->setInt("mode2", 3);
    w.t.step();
    EXPECT_FALSE(w.at(cards + "Ancient/Locked").activeSelf());
    EXPECT_TRUE(w.at(cards + "Ancient/Open").activeSelf());
    EXPECT_TRUE(w.at(cards + "ModernNight/Locked").activeSelf());
}

} // namespace
