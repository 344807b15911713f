// The splash's policy flow, the connectivity popup and the test panel.
#include "engine/audio/Audio.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "game/ads/AppOpenAdapter.h"
#include "game/ads/RewardedAdAdapter.h"
#include "game/ads/TestAds.h"
#include "game/services/NoInternetPopup.h"
#include "game/services/SplashPopup.h"
#include "tests/game/ads/ManagerWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ManagerWorld;

struct Splash {
    ManagerWorld w;
    engine::SceneObject* policy;
    engine::SceneObject* loading;
    engine::Image* bar;
    game::SplashPopup* splash;

    // The preference has to be written before the first step, since the splash picks its opening
    // panel from it. The fields are likewise filled in before that step.
    explicit Splash(bool acceptedBefore) {
        if (acceptedBefore) w.prefs->setInt("PrivacyPolicy", 1);
        policy = &w.t->create("Policy");
        loading = &w.t->create("Loading");
        bar = &w.t->create("Bar").add<engine::Image>();
        splash = &w.t->create("Splash").add<game::SplashPopup>();
        splash->PolicyPanel = policy;
        splash->LoadingPanel = loading;
        splash->LoadingBar = bar;
        splash->LevelToLoadIndex = 6;
        w.t.step();
    }
};

TEST(SplashPopup, TheFirstRunAsksAndNothingLoadsUntilAccepted) {
    Splash s(false);
    EXPECT_TRUE(s.policy->activeSelf());
    EXPECT_FALSE(s.loading->activeSelf());
    // Eight seconds is longer than the 7 s load, so a countdown that had started by mistake would
    // have left the test scene by now.
    s.w.t.runFor(8);
    EXPECT_EQ(s.w.t->activeScene().buildIndex, -1) << "still the test scene";
    EXPECT_TRUE(s.w.events("consent", "update").empty());
    s.splash->VisitWebsite(); // works without accepting
    EXPECT_FALSE(s.w.prefs->hasKey("PrivacyPolicy"));

    s.splash->Accept();
    EXPECT_EQ(s.w.prefs->getInt("PrivacyPolicy"), 1);
    EXPECT_FALSE(s.policy->activeSelf());
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_FALSE(s.w.events("consent", "update").empty()) << "the networks start";
    // The bar fills in step with a 7 s wait: 3.5 / 7 = 0.5, with a small tolerance for frame
    // steps.
    s.w.t.runFor(3.5);
    EXPECT_NEAR(s.bar->fillAmount, 0.5, 0.02);
    // The total is now 6.9 s, just short of the wait. The 0.3 s further down brings it to 7.2 s
    // and the load must have happened.
    s.w.t.runFor(3.4);
    EXPECT_NE(s.w.t->activeScene().buildIndex, 6) << "no sooner than 7 s";
    s.w.t.runFor(0.3);
    EXPECT_EQ(s.w.t->activeScene().buildIndex, 6);
}

TEST(SplashPopup, AReturningPlayerLoadsAtOnce) {
    Splash s(true);
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_FALSE(s.w.events("consent", "update").empty());
}

// Sets up the popup on a holder that outlives scene changes, with its box hidden and both the time
// stop and the muting switched on. The settings go to the world's constructor, so the network
// state is in place from the start.
struct Popup {
    ManagerWorld w;
    engine::SceneObject* box;
    game::NoInternetPopup* popup;

    explicit Popup(const char* settings) : w(settings) {
        auto& holder = w.t->create("Holder");
        w.t->markPersistent(holder);
        box = &w.t->create("Popup", &holder);
        box->setActive(false);
        popup = &holder.add<game::NoInternetPopup>();
        popup->Popup = box;
        popup->PauseTimeScale = true;
        popup->MuteAudioListner = true;
    }
    // Replaces the scene with a nearly empty one and runs a frame, so the popup can react to the
    // change. The holder was marked persistent, otherwise the popup would go with the old scene.
    void changeScene() {
        w.t.loadSceneJson(R"({"objects": [{"name": "Level"}]})");
        w.t.step();
    }
};

TEST(NoInternetPopup, OfflineSceneChangesShowItAfterTheFirstSeconds) {
    Popup p(R"({"network": false})");
    p.changeScene(); // within 3 s of the start
    EXPECT_FALSE(p.box->activeSelf());
    p.w.t.runFor(3);
    // Set to true first, so that the false checked below can be put down to the popup.
    p.w.manager->BannerStatus = true;
    p.changeScene();
    EXPECT_TRUE(p.box->activeSelf());
    EXPECT_EQ(p.w.t->timeScale(), 0);
    EXPECT_TRUE(p.w.t->system<engine::Audio>().paused());
    EXPECT_FALSE(p.w.manager->BannerStatus);

    p.popup->Retry(); // still offline, English
    EXPECT_TRUE(p.w.traced({{"kind", "toast"}, {"text", "No Internet Connection!"}}));
    EXPECT_TRUE(p.box->activeSelf());
    // The language decides what an offline retry does: English gets a toast, while German opens
    // the Wi-Fi picker.
    p.w.settings(R"({"language": "German"})");
    p.popup->Retry();
    EXPECT_TRUE(p.w.traced({{"kind", "intent"}, {"action", "android.net.wifi.PICK_WIFI_NETWORK"}}));

    // Back online, a retry must undo everything the popup did: hide the box, restore the time
    // scale to 1 and resume the audio.
    p.w.settings(R"({"network": true, "language": "English"})");
    p.popup->Retry();
    EXPECT_FALSE(p.box->activeSelf());
    EXPECT_EQ(p.w.t->timeScale(), 1);
    EXPECT_FALSE(p.w.t->system<engine::Audio>().paused());
}

TEST(NoInternetPopup, TheRemoteSwitchKeepsItAway) {
    Popup p(R"({"network": false})");
    // The remote value arrives before the 3 s pass, so the scene change below meets the conditions
    // that showed the popup in the previous test, apart from this switch.
    p.w.receiver->ParseData(R"({"ShowInternetPopup":false})");
    p.w.t.runFor(3);
    p.changeScene();
    EXPECT_FALSE(p.box->activeSelf());
}

// A rewarded ad from the panel feeds two receivers: the panel's own counter and the general reward
// routing. Three ads give a count of 3 and 3 x 2000 = 6000 coins.
TEST(TestAds, RewardsAreCountedAndAlsoRouted) {
    ManagerWorld w;
    w.startNetworks();
    auto& label = w.t->create("Label").add<engine::Text>();
    auto& panel = w.t->create("Panel").add<game::TestAds>();
    panel.RewardCounter = &label;
    for (int i = 0; i < 3; ++i) {
        panel.ShowRewarded();
        // Lets the ad run to its reward before the next one is requested.
        w.t.runFor(2);
    }
    EXPECT_EQ(label.text(), "Reward Count : 3");
    EXPECT_EQ(w.coins(), 6000);
    EXPECT_EQ(w.events("events", "Placements").back()["body"], R"({"Rewarded":"TestAds_Count"})");
}

// The adapter has no reaction attached, yet the placement name alone is enough for the routing to
// pay 2000 coins.
TEST(RewardedAdAdapter, WithNoReactionsTheRoutingStillPays) {
    ManagerWorld w;
    w.startNetworks();
    auto& adapter = w.t->create("Button").add<game::RewardedAdAdapter>();
    adapter.PlacementName = "DoubleCoins";
    adapter.CallRewardedAd();
    w.t.runFor(2);
    EXPECT_EQ(w.coins(), 2000);
}

} // namespace

namespace {

TEST(AppOpenAdapter, FromTheSecondLaunchItAsksForTheAdOnLoadUntilItsSceneGoes) {
    // A new world for each pass keeps the preference of one launch out of the other. A missing
    // ShowAppOpen counts as the first launch, a value of 1 as a later one.
    for (bool firstLaunch : {true, false}) {
        ManagerWorld w;
        if (!firstLaunch) w.prefs->setInt("ShowAppOpen", 1);
        auto& holder = w.t->create("Scene");
        holder.add<game::AppOpenAdapter>();
        w.t.step();
        EXPECT_EQ(w.admob->ShowAppOpenOnLoad, !firstLaunch) << firstLaunch;
        // Deactivating the holder must clear the request at once, without a frame. The second pass
        // is the telling one, because there the flag was true before.
        holder.setActive(false);
        EXPECT_FALSE(w.admob->ShowAppOpenOnLoad);
    }
}

} // namespace
