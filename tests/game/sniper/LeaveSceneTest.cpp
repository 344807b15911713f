// Leaving the sniper scene: the loading panel, the two waits around the interstitial, the scene
// asked for by build index, and the ad requests made on the way, with and without an ads manager.
#include "engine/scene/Scenes.h"
#include "tests/game/ads/ManagerWorld.h"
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
    std::size_t recorded() { return t->system<Trace>().records().size(); }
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
    // No manager yet: the requests go nowhere, and that is no fault.
    LogLines log;
    level.director.ShowBanner();
    EXPECT_TRUE(testing_support::adShowsAndHides(t).empty());
    EXPECT_TRUE(log.lines().empty());

    game::AdsManager& ads = testing_support::startAdsManager(t);
    ads.ShowMREC(); // up before the banner is asked for, so hiding it is seen
    t.runFor(0.5);
    std::size_t from = recorded();
    level.director.ShowAdaptive();
    t.runFor(0.5);
    EXPECT_TRUE(ads.MrecWasActive && !ads.MrecStatus && ads.BannerStatus);
    EXPECT_EQ(testing_support::adShowsAndHides(t, from),
              (std::vector<std::string>{"MREC hide", "Banner hide", "Banner show"}));

    from = recorded();
    level.animals()[0]->Damage(0, 0);
    t.runFor(3);
    EXPECT_EQ(
        testing_support::adShowsAndHides(t, from),
        (std::vector<std::string>{"Interstitial show", "Banner hide", "MREC hide", "MREC show"}))
        << "at the completion panel";

    // The interstitial just shown holds the next one back for its gap; leaving at once must
    // still ask for one, so the gap is lifted here.
    ads.ResetInterstitialTime();
    from = recorded();
    level.director.LoadScene(6);
    EXPECT_TRUE(!ads.BannerStatus && ads.MrecStatus);
    t.runFor(1.9);
    EXPECT_EQ(testing_support::adShowsAndHides(t, from),
              (std::vector<std::string>{"Banner hide", "MREC hide", "MREC show"}));
    t.runFor(0.2);
    EXPECT_EQ(testing_support::adShowsAndHides(t, from).back(), "Interstitial show");
}

} // namespace
} // namespace sniper_test
