// The connectivity popup where it used to fail the player: the Wi-Fi button on a build with no
// host activity, and a real scene change whose start sets the time scale back to 1 and asks
// for its banner while the popup is up.
#include "game/services/NoInternetPopup.h"
#include "tests/game/ads/ManagerWorld.h"
#include "tests/support/AdScenario.h"

#include <gtest/gtest.h>

namespace {

using testing_support::playAdScenario;
using testing_support::ScenarioRun;

TEST(NoInternetPopup, WithoutAHostActivityTheWifiButtonWarnsAndThePopupStays) {
    testing_support::AdsWorld w(R"({"network": false, "android": {"activity": false}})");
    auto& holder = w.t->create("Holder");
    w.t->markPersistent(holder);
    auto& box = w.t->create("Popup", &holder);
    auto& popup = holder.add<game::NoInternetPopup>();
    popup.Popup = &box;
    w.t.runFor(3);
    w.t.loadSceneJson(R"({"objects": [{"name": "Level"}]})");
    w.t.step();
    ASSERT_TRUE(box.activeSelf());

    popup.OpenWifiSettings();
    EXPECT_TRUE(w.logged("the Wi-Fi picker could not be opened: no host activity to open it from"));
    w.settings(R"({"language": "German"})");
    popup.Retry(); // the picker in place of the toast fails the same way
    EXPECT_TRUE(box.activeSelf());
    EXPECT_FALSE(w.traced({{"kind", "intent"}}));
}

TEST(NoInternetPopup, ASecondSceneChangeUnderThePopupKeepsTheBannerTheGameWants) {
    testing_support::ManagerWorld w;
    auto& holder = w.t->create("Holder");
    w.t->markPersistent(holder);
    auto& popup = holder.add<game::NoInternetPopup>();
    w.startNetworks();
    w.manager->ShowBanner();
    w.settings(R"({"network": false})");
    for (int scene = 0; scene < 2; ++scene) {
        w.t.loadSceneJson(R"({"objects": [{"name": "Level"}]})");
        w.t.step();
    }
    EXPECT_FALSE(w.manager->BannerStatus);
    w.settings(R"({"network": true})");
    popup.Retry();
    EXPECT_TRUE(w.manager->BannerStatus);
}

TEST(NoInternetPopup, TheWifiButtonOfflineWithoutAnActivityLeavesTheGameRunning) {
    ScenarioRun p = playAdScenario("popup_wifi_without_activity.json");
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_FALSE(p.has({{"kind", "error"}}));
}

TEST(NoInternetPopup, ANewScenesStartNeitherRunsTheGameNorShowsItsBannerBehindThePopup) {
    ScenarioRun p = playAdScenario("popup_holds_the_game.json");
    ASSERT_EQ(p.status, 0) << p.err;
    // The popup's own checks, a second of real time apart, read one game clock.
    std::vector<engine::Json> up;
    for (const engine::Json& r : p.trace)
        if (r["kind"] == "expect" && r["what"] == "active AdsManager/AdCanvas/NoInternet")
            up.push_back(r);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_GE(up[1]["rt"].get<double>() - up[0]["rt"].get<double>(), 1.0);
    EXPECT_EQ(up[1]["t"], up[0]["t"]) << "game time stood still under the popup";
}

} // namespace
