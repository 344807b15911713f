// Leaving the sniper scene: the loading panel, the two waits around the interstitial, the scene
// asked for by build index, and the ad requests made on the way, with and without an ads manager.
#include "engine/scene/Scenes.h"
#include "tests/game/sniper/LevelWorld.h"

#include <gtest/gtest.h>

namespace sniper_test {
namespace {

struct LeaveScene : ::testing::Test {
    LevelWorld level{{1, 1, 1}};
    TestWorld& t = level.t;

    void SetUp() override {
        // Build index 6 is a marker scene here; index 1 has no file.
        t->system<Scenes>().setDataRoot(TestWorld::sourceDir() / "tests/game/sniper/data");
        level.begin();
    }
};

TEST_F(LeaveScene, ReplayLoadsBuildIndexSixFiveSecondsOfGameTimeLater) {
    level.director.ReStart();
    EXPECT_TRUE(level.loadingPanel.activeSelf());
    t.runFor(4.9);
    EXPECT_EQ(t->activeScene().name, "Untitled");
    t.runFor(0.2);
    t.step(5); // the load takes a few frames
    EXPECT_EQ(t->activeScene().name, "SniperPlay");
    EXPECT_EQ(t->activeScene().buildIndex, 6);
    EXPECT_NE(t->findByName("Replayed"), nullptr);
}

TEST_F(LeaveScene, TheWaitsRunOnGameTime) {
    level.director.ReStart();
    t->setTimeScale(0.5);
    t.runFor(9.5);
    EXPECT_EQ(t->activeScene().name, "Untitled");
    t.runFor(0.6);
    t.step(5);
    EXPECT_EQ(t->activeScene().name, "SniperPlay");
}

TEST_F(LeaveScene, TheMainMenuWithoutASceneFileIsAnErrorOfTheSceneLoader) {
    LogLines log;
    level.director.mainMenu();
    t.runFor(5.1);
    t.step(5);
    EXPECT_EQ(t->activeScene().name, "Untitled") << "nothing is faked";
    const bool reported = std::any_of(log.lines().begin(), log.lines().end(), [](auto& line) {
        return line.find("scene load failed") != std::string::npos &&
               line.find("MainMenu") != std::string::npos;
    });
    EXPECT_TRUE(reported);
}

TEST_F(LeaveScene, AdRequestsReachALiveAdsManagerInOrder) {
    if (!FakeAdsManager::available()) GTEST_SKIP() << "the real ads layer is linked in";
    FakeAdsManager::calls().clear();
    // No manager yet: the requests go nowhere.
    level.director.ShowBanner();
    EXPECT_TRUE(FakeAdsManager::calls().empty());

    t->create("AdsManager").add<FakeAdsManager>();
    level.director.ShowAdaptive();
    EXPECT_EQ(FakeAdsManager::calls(), (std::vector<std::string>{"HideAllBanners", "ShowBanner"}));

    FakeAdsManager::calls().clear();
    level.animals()[0]->Damage(0, 0);
    t.runFor(3);
    EXPECT_EQ(FakeAdsManager::calls(),
              (std::vector<std::string>{"ShowInterstitial Init", "HideAllBanners", "ShowMREC"}))
        << "at the completion panel";

    FakeAdsManager::calls().clear();
    level.director.LoadScene(6);
    EXPECT_EQ(FakeAdsManager::calls(), (std::vector<std::string>{"HideAllBanners", "ShowMREC"}));
    t.runFor(2);
    EXPECT_EQ(FakeAdsManager::calls().back(), "ShowInterstitial Init");
}

} // namespace
} // namespace sniper_test
