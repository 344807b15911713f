// Full-screen ads: the pacing clocks, the network order, the interstitial that stands in for a
// missing rewarded video, the reward routing and app-open ads.
#include "tests/game/ads/ManagerWorld.h"

#include "engine/ui/RectTransform.h"
#include "game/field/PowerUpScript.h"
#include "game/frontend/ScoreManager.h"
#include "game/progress/CoinFloats.h"
#include "sdk/ads/AppStateNotifier.h"

#include <gtest/gtest.h>

namespace {

using game::AdsManager;
using game::FirebaseRemoteConfig;
using testing_support::ManagerWorld;

// The world is optional so that a test can choose its settings before the world is built, and can
// drop it and build another.
struct FullScreen : ::testing::Test {
    std::optional<ManagerWorld> w;
    // Builds a new world, replacing an earlier one. The shorter gap is parsed before the networks
    // start, so it applies from the first ad. Call this before touching w.
    void make(const char* settings = "{}") {
        w.emplace(settings);
        // The pacing cases below are told in a gap of 10 s, shorter than the game's own.
        w->receiver->ParseData(R"({"NextInterstitialDelay":10})");
        w->startNetworks();
    }
    // Counts the recorded shows of one format on one network; the comparison adds 1 for a match
    // and 0 otherwise.
    std::size_t shown(std::string_view network, std::string_view format) {
        std::size_t n = 0;
        for (auto& r : w->ads(network, "show"))
            n += r["format"] == format;
        return n;
    }
};

TEST_F(FullScreen, InterstitialsArePacedButAReward_InterstitialIsNot) {
    make();
    w->manager->ShowInterstitial("Init");
    w->t.runFor(3); // shown, closed after 1 s, reloaded
    EXPECT_EQ(shown("admob", "Interstitial"), 1u);
    w->manager->ShowInterstitial("Init"); // 3 s later, with a 10 s gap
    w->t.runFor(1.5);
    EXPECT_EQ(shown("admob", "Interstitial"), 1u);
    bool rewarded = false;
    // The overload with a reward callback ignores the 10 s gap, which has not yet passed here, and
    // counts as a second show.
    w->manager->ShowInterstitial([&] { rewarded = true; }, "Init");
    w->t.runFor(1.5);
    EXPECT_EQ(shown("admob", "Interstitial"), 2u);
    EXPECT_TRUE(rewarded);
    auto placements = w->events("events", "Placements");
    // Three requests but two placement events: the one refused for pacing logs nothing. Fatal,
    // because both entries are indexed next.
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0]["body"], R"({"Interstitial":"Init"})");
    EXPECT_EQ(placements[1]["body"], R"({"RewardedInt":"Init"})");
}

TEST_F(FullScreen, TheRemoteOrderPicksTheNetworkAndTheOtherIsAskedToLoad) {
    // MAX cannot fill a rewarded video, so although the order below puts it first, AdMob has to
    // step in.
    make(R"({"max": {"formats": {"Rewarded": {"fill": 0}}}})");
    FirebaseRemoteConfig::IsShowAdmobFirst = false;
    auto maxLoadsBefore = w->ads("max", "load").size();
    w->manager->ShowRewarded(nullptr, "Reward");
    w->t.runFor(2);
    EXPECT_EQ(shown("admob", "Rewarded"), 1u);
    EXPECT_EQ(shown("max", "Rewarded"), 0u);
    // MAX had nothing to offer when it was asked, so the request also made it try another load.
    EXPECT_GT(w->ads("max", "load").size(), maxLoadsBefore);

    FirebaseRemoteConfig::IsShowAdmobFirst = true;
    w->settings(R"({"max": {"formats": {"Rewarded": {"fill": 1}}}})");
    // Retry delays stop growing at 64 s, so 70 s holds at least one retry whatever step the
    // back-off has reached.
    w->t.runFor(70); // MAX's retry comes after its backed-off delay
    FirebaseRemoteConfig::IsShowAdmobFirst = false;
    w->manager->ShowRewarded(nullptr, "Reward");
    w->t.runFor(2);
    EXPECT_EQ(shown("max", "Rewarded"), 1u);
}

TEST_F(FullScreen, ARewardedVideoFromTheMenuPays2000AndSoDoesAClosedInterstitial) {
    make();
    // A wallet whose changes float beside its counter, each naming its reason.
    engine::SceneObject& counter = w->t->create("Coins", &w->t->create("TopBar"));
    counter.add<engine::RectTransform>();
    w->t->create("Wallet").add<game::ScoreManager>();
    auto& coinFloats = w->t->create("Floats").add<game::CoinFloats>();
    coinFloats.counter = &counter;
    auto floats = [&] { return coinFloats.shownTexts(); };
    // With no callback given, the reward takes the manager's default route, which pays 2000 coins
    // in this state.
    w->manager->ShowRewarded(nullptr, "Reward");
    w->t.runFor(2);
    EXPECT_EQ(w->coins(), 2000);
    auto impressions = w->events("firebase", "ad_impression");
    ASSERT_FALSE(impressions.empty());
    EXPECT_EQ(impressions.back()["ad_format"], "Admob_Rewarded");
    EXPECT_EQ(impressions.back()["ad_placement"], "reward");
    EXPECT_EQ(w->events("events", "Placements").back()["body"], R"({"Rewarded":"Reward"})");
    EXPECT_EQ(floats(), std::vector<std::string>{"+2000 video"});
    // Together with the 2 s above this makes about 11 s since the video, just over the 10 s gap.
    w->t.runFor(9); // past the interstitial gap the video started
    w->manager->ShowInterstitial("Init");
    w->t.runFor(2);
    // The plain interstitial pays too: 2000 from the video and 2000 from the closed ad.
    EXPECT_EQ(w->coins(), 4000);
    // A single text is expected: the float of the video has gone by now, so the list holds just
    // the newer one.
    EXPECT_EQ(floats(), std::vector<std::string>{"+2000 ad watched"});
}

TEST_F(FullScreen, WithNoRewardedVideoAnInterstitialCarriesTheReward) {
    // Rewarded videos fail on both networks while interstitials still fill, which leaves the
    // interstitial as the one way to earn the reward.
    make(R"({"admob": {"formats": {"Rewarded": {"fill": 0}}},
             "max": {"formats": {"Rewarded": {"fill": 0}}}})");
    int paid = 0;
    w->manager->ShowRewarded([&] { ++paid; }, "Reward");
    w->t.runFor(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(shown("admob", "Interstitial"), 1u);
    // The event takes the interstitial's reward label but keeps the placement named in the
    // original request.
    EXPECT_EQ(w->events("events", "Placements").back()["body"], R"({"RewardedInt":"Reward"})");
}

TEST_F(FullScreen, OfflineARewardedRequestOnlyToasts) {
    make(R"({"admob": {"fill": 0}, "max": {"fill": 0}})");
    int stale = 0;
    w->manager->ShowRewarded([&] { ++stale; }, "Reward"); // nothing anywhere: stays pending
    w->settings(R"({"network": false})");
    // Carries a different callback and placement on purpose. Being offline has to stop the request
    // before either is stored, or the two checks below would see the new ones.
    w->manager->ShowRewarded([] {}, "Other");
    EXPECT_TRUE(
        w->traced({{"kind", "toast"}, {"text", "Sorry, No Internet Connection!"}, {"long", true}}));
    EXPECT_EQ(game::AnalyticsManager::PlacementName, "Reward");
    // Runs whatever reward is pending without showing an ad. The count of 1 proves that the first
    // callback was not replaced.
    w->manager->InvokeRewardIntersetial();
    EXPECT_EQ(stale, 1);
}

TEST_F(FullScreen, TheRoutingFollowsMode) {
    // `again`: the coins after a second reward; an unlock is spent by the reward that made it.
    struct Case {
        // What the "mode" preference is set to: empty leaves it unset, "text" stores a word, and
        // the rest are stored as integers. For "2" the first reward sets mode2 and pays nothing,
        // the second pays 2000; "7" pays nothing either time.
        const char* set;
        int coins;
        const char* flag;
        int again;
    } cases[] = {
        {"", 2000, nullptr, 4000}, {"text", 2000, nullptr, 4000}, {"0", 2000, nullptr, 4000},
        {"2", 0, "mode2", 2000},   {"4", 0, "mode4", 2000},       {"7", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        // A world of its own for each case, with the fixture's world left empty. No ad is needed,
        // since InvokeReward is called directly.
        ManagerWorld m;
        if (std::string(c.set) == "text")
            m.prefs->setString("mode", "Jungle");
        else if (*c.set)
            m.prefs->setInt("mode", std::stoi(c.set));
        m.manager->InvokeReward();
        EXPECT_EQ(m.coins(), c.coins) << c.set;
        // Goes through all four flags, so unlocking the wrong mode fails as well as unlocking
        // none.
        for (const char* flag : {"mode1", "mode2", "mode3", "mode4"})
            EXPECT_EQ(m.prefs->getInt(flag), c.flag && std::string(flag) == c.flag ? 1 : 0)
                << c.set << " " << flag;
        m.manager->InvokeReward();
        EXPECT_EQ(m.coins(), c.again) << c.set;
    }
}

TEST_F(FullScreen, APowerUpsVideoGrantsThePowerUpAndAVanishedOneDoesNotSwallowRewards) {
    make();
    auto layPowerUp = [&] {
        auto& o = w->t->create("PowerUp");
        o.add<game::PowerUpScript>().state = game::PowerUpScript::State::InstantDeath;
        return &o;
    };
    auto* powerUp = layPowerUp();
    // Accepting the offer starts the rewarded video; the power-up itself is granted when the
    // reward arrives during the run below.
    powerUp->get<game::PowerUpScript>()->yes();
    w->t.runFor(2);
    EXPECT_EQ(w->prefs->getInt("Consumable"), 1);
    EXPECT_EQ(w->prefs->getInt("PowerCalling"), 0);
    EXPECT_EQ(w->coins(), 0) << "the reward went to the power-up";
    EXPECT_EQ(w->events("events", "Placements").back()["body"], R"({"Rewarded":"PowerUpCalling"})");

    // Offer accepted, video never earned, then the hunt left: the flag outlives the power-up.
    auto* stale = layPowerUp();
    w->manager->Obss = stale;
    w->prefs->setInt("PowerCalling", 1);
    // Destroyed and stepped once, so the manager's reference no longer leads to a live power-up
    // while PowerCalling still says 1.
    w->t->destroy(*stale);
    w->t.step();
    w->manager->InvokeReward();
    // With no power-up left to take it, the reward falls back to coins and the flag is cleared, so
    // the next reward pays normally as well.
    EXPECT_EQ(w->coins(), 2000);
    EXPECT_EQ(w->prefs->getInt("PowerCalling"), 0);
    w->manager->InvokeReward();
    EXPECT_EQ(w->coins(), 4000);
    // Still 1 from the first half: the vanished power-up added nothing.
    EXPECT_EQ(w->prefs->getInt("Consumable"), 1);
}

TEST_F(FullScreen, AppOpenAdsWaitForTheirClockAndNeverShowForFamilies) {
    make();
    w->manager->ShowInterstitial("Init");
    w->t.runFor(2);
    auto& settings = w->t->system<engine::WorldSettings>();
    // Plays one return to the app. The step in between lets the background state be noticed, so
    // that foreground arrives as a change, and the two steps after it give the ad time to show.
    auto foreground = [&] {
        settings.overlay(engine::Json::parse(R"({"admob": {"app_state": "background"}})"));
        w->t.step();
        settings.overlay(engine::Json::parse(R"({"admob": {"app_state": "foreground"}})"));
        w->t.step(2);
    };
    foreground(); // 2 s after the interstitial started
    EXPECT_EQ(shown("admob", "AppOpen"), 0u);
    // About 6.5 s after the interstitial now, and this time the return brings an ad; at 2 s it was
    // too early.
    w->t.runFor(4.5);
    foreground();
    EXPECT_EQ(shown("admob", "AppOpen"), 1u);

    w->manager->IsForFamily = true;
    // Longer than the wait that was enough before, so the missing ad is down to the family setting
    // and not to the clock.
    w->t.runFor(7);
    foreground();
    EXPECT_EQ(shown("admob", "AppOpen"), 1u);
}

TEST_F(FullScreen, BannersHiddenForAnAppOpenAdComeBackAfterIt) {
    make();
    w->manager->ShowBanner();
    w->t.runFor(0.5);
    w->manager->HideAllBanners(); // a scene asks for a rectangle
    w->manager->ShowMREC();
    w->t.runFor(0.5);
    w->manager->ShowMREC();
    EXPECT_FALSE(w->manager->BannerStatus);
    EXPECT_TRUE(w->manager->MrecStatus);
    // Moves the clock well past the start, so that pacing does not hold back the app-open ad.
    w->t.runFor(6);
    w->manager->ShowAppOpen();
    w->t.step();
    EXPECT_FALSE(w->manager->MrecStatus) << "hidden while the app-open ad is up";
    w->t.runFor(2);
    EXPECT_TRUE(w->manager->MrecStatus);
    // What returns is what was wanted just before the ad: the rectangle comes back, while the
    // banner hidden earlier stays off.
    EXPECT_FALSE(w->manager->BannerStatus);
}

TEST_F(FullScreen, OneFullScreenAdAtATime) {
    make();
    w->manager->ShowInterstitial("Init");
    w->manager->ShowRewarded(nullptr, "Reward");
    w->t.runFor(2);
    // Summed over both networks and both formats, so it does not matter which of the two requests
    // won, provided that just one did.
    EXPECT_EQ(shown("admob", "Interstitial") + shown("admob", "Rewarded") +
                  shown("max", "Interstitial") + shown("max", "Rewarded"),
              1u);
}

// A request refused because a video is on screen leaves that video's reward, placement,
// pacing and power-up as they were.
TEST_F(FullScreen, ARequestMadeWhileAnAdIsOnScreenChangesNothing) {
    // The second argument counts rewards paid to the refused request and must stay at 0. The
    // power-up entry passes null, which would overwrite the holder stored in Obss if the call were
    // not refused.
    const std::vector<std::pair<const char*, std::function<void(AdsManager&, int&)>>> requests = {
        {"plain interstitial", [](AdsManager& m, int&) { m.ShowInterstitial("Init"); }},
        {"reward-interstitial",
         [](AdsManager& m, int& other) { m.ShowInterstitial([&other] { ++other; }, "Other"); }},
        {"AdMob-only interstitial", [](AdsManager& m, int&) { m.ShowInterstitial_Static("Init"); }},
        {"AdMob-only reward-interstitial",
         [](AdsManager& m, int& other) {
             m.ShowInterstitial_Static([&other] { ++other; }, "Other");
         }},
        {"rewarded video",
         [](AdsManager& m, int& other) { m.ShowRewarded([&other] { ++other; }, "Other"); }},
        {"power-up", [](AdsManager& m, int&) { m.PowerUpCall(nullptr); }},
    };
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        make();
        int paid = 0, other = 0;
        engine::SceneObject& holder = w->t->create("Holder");
        w->manager->Obss = &holder;
        w->manager->ShowRewarded([&paid] { ++paid; }, "Reward");
        w->t.runFor(0.5); // the video is on screen
        // The premise of the test: with no ad on screen the request would be accepted and the
        // checks below would mean nothing.
        ASSERT_TRUE(sdk::AdNetworks::of(w->t.world()).admob().showing());
        // Taken right before the request, with no step in between, so a difference afterwards can
        // come from the request alone.
        float timer = w->manager->InterstitialTimer;
        request(*w->manager, other);
        EXPECT_EQ(game::AnalyticsManager::PlacementName, "Reward");
        EXPECT_EQ(w->manager->InterstitialTimer, timer);
        EXPECT_EQ(w->manager->Obss.get(), &holder);
        w->t.runFor(2);
        EXPECT_EQ(paid, 1) << "the video on screen keeps its reward";
        EXPECT_EQ(other, 0);
        // The world goes while paid and other still exist, since callbacks given to its manager
        // refer to them.
        w.reset();
    }
}

TEST_F(FullScreen, TheLoadingOverlayFillsThenShowsTheInterstitial) {
    make();
    auto& overlay = w->t->create("Loading");
    auto& bar = overlay.add<engine::Image>();
    overlay.setActive(false);
    w->manager->LoadinSplash = &overlay;
    w->manager->FillBar = &bar;
    w->manager->SceneLoadTime1 = 1;
    w->manager->LoadingInterstitial();
    EXPECT_TRUE(overlay.activeSelf());
    // Half of the 1 s load time, so the bar should be about half full; the tolerance allows for
    // whole steps.
    w->t.runFor(0.5);
    EXPECT_NEAR(bar.fillAmount, 0.5, 0.05);
    // Brings the total to 1.1 s, just past the load time: the bar is full, the overlay is hidden
    // and the interstitial has been asked for.
    w->t.runFor(0.6);
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(bar.fillAmount, 1);
    EXPECT_EQ(shown("admob", "Interstitial"), 1u);

    // A load time of zero has to finish inside the call itself, as no time runs before the check.
    w->manager->SceneLoadTime1 = 0;
    w->manager->LoadingInterstitial();
    EXPECT_FALSE(overlay.activeSelf()) << "shown and hidden at once";
}

TEST_F(FullScreen, ThePrivacyPolicyOpensOrSaysItIsMissing) {
    make();
    std::vector<std::string> opened;
    // Catches the address instead of opening it on the machine running the test.
    w->t->app().linkOpener = [&](const std::string& url) { opened.push_back(url); };
    w->manager->VisitPrivacyPolicy();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
    // Opening the policy moves the app-open clock 5 s past the current game time.
    EXPECT_FLOAT_EQ(w->manager->AppOpenTimer, float(w->t->clock().game) + 5);
    // With no address set, the visit has to end in a toast instead of an attempt to open a link.
    w->manager->PrivacyPolicy.clear();
    w->manager->VisitPrivacyPolicy();
    EXPECT_TRUE(w->traced({{"kind", "toast"}, {"text", "PrivacyPolicy is missing!"}}));
}

} // namespace
