// The two network adapters: AdMob's walk along each format's ad units, MAX's growing retry
// delays, test units, families, positions, and the banners' wanted-flags across networks.
#include "game/ads/LoadBackoff.h"
#include "game/frontend/AdRequests.h"
#include "tests/game/ads/ManagerWorld.h"

#include <gtest/gtest.h>

namespace {

using game::AdPosition;
using game::MaxAdPosition;
using testing_support::ManagerWorld;

// Lists the ad units of one format in the order they were recorded, repeats included, so a test
// can check both the path along the units and the retries. Pass "show" as the action to list units
// shown instead of loaded.
std::vector<std::string> units(ManagerWorld& w, std::string_view network, std::string_view format,
                               std::string_view action = "load") {
    std::vector<std::string> out;
    for (auto& r : w.ads(network, action))
        if (r["format"] == format) out.push_back(r["unit"]);
    return out;
}

TEST(AdNetworkAdmob, ABannerWalksItsUnitsThenStartsAgainFromTheFirst) {
    ManagerWorld w(R"({"admob": {"units": {"ab1": {"fill": 0}, "ab2": {"fill": 0},
                                           "ab3": {"fill": 0}}}})");
    w.startNetworks();
    EXPECT_FALSE(w.admob->HasBanner());
    w.t.runFor(1);
    // Exactly three loads in a full second: the pass stops after its last unit fails instead of
    // looping, and the index is back at 0 for the next request.
    EXPECT_EQ(units(w, "admob", "Banner"), (std::vector<std::string>{"ab1", "ab2", "ab3"}));
    EXPECT_FALSE(w.admob->BannerCreated);
    EXPECT_EQ(w.admob->bannerIndex, 0);
    // Merged over the first settings, so ab2 and ab3 still fail and a banner can come from ab1
    // alone.
    w.settings(R"({"admob": {"units": {"ab1": {"fill": 1}}}})");
    // The result is dropped because the call is made for its effect: asking for a missing banner
    // starts a new load.
    w.admob->HasBanner();
    w.t.runFor(0.3);
    EXPECT_EQ(units(w, "admob", "Banner").back(), "ab1");
    EXPECT_TRUE(w.admob->HasBanner());
}

TEST(AdNetworkAdmob, AnInterstitialFromTheThirdUnitKeepsItsIndexUntilClosed) {
    ManagerWorld w(R"({"admob": {"units": {"ai1": {"fill": 0}, "ai2": {"fill": 0}}}})");
    w.startNetworks();
    // The index counts from 0: ai1 and ai2 failed, so the third unit holds the ad.
    EXPECT_EQ(w.admob->interIndex, 2);
    EXPECT_TRUE(w.admob->HasInterstitial(false));
    // The first unit must fill by now, otherwise the load after closing would walk past it and the
    // index would not rest at 0.
    w.settings(R"({"admob": {"units": {"ai1": {"fill": 1}}}})");
    w.admob->ShowInterstitial();
    w.t.runFor(1.5);
    EXPECT_EQ(units(w, "admob", "Interstitial").back(), "ai1") << "after closing: the first";
    EXPECT_EQ(w.admob->interIndex, 0);
}

TEST(AdNetworkAdmob, AReadinessCheckWithoutRequestNeverLoads) {
    ManagerWorld w(R"({"admob": {"fill": 0}})");
    w.startNetworks();
    // Starting the networks has already caused loads, so the checks compare against this count and
    // not against zero.
    auto loads = w.ads("admob", "load").size();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.admob->HasInterstitial(false));
        EXPECT_FALSE(w.admob->HasRewarded(false));
    }
    // Long enough for a load wrongly begun by the checks to be recorded, yet shorter than the 2 s
    // rest after a failed pass.
    w.t.runFor(1);
    EXPECT_EQ(w.ads("admob", "load").size(), loads);
    // Still false, as the ad cannot be there at once, but the load is recorded within the call,
    // before time moves on.
    EXPECT_FALSE(w.admob->HasInterstitial(true));
    EXPECT_GT(w.ads("admob", "load").size(), loads);
}

// A pass over every unit that failed is tried again after 2, 4, 8 ... s, so AdMob's full-screen
// ads come back in a long run even when nothing asks for them (MAX has none to offer).
TEST(AdNetworkAdmob, AFailedPassOverItsUnitsIsTriedAgainAfterAGrowingRest) {
    // With latency 0 a pass over the interstitial units takes no time, so the gap between two
    // passes is the rest alone.
    ManagerWorld w(R"({"admob": {"formats": {"Interstitial": {"fill": 0, "latency": 0},
                                             "Rewarded": {"fill": 0}}},
                      "max": {"fill": 0}})");
    w.startNetworks();
    // Rests of 2, 4 and 8 s put the passes at about 0, 2, 6 and 14 s, so the fourth falls inside
    // 16 s.
    w.t.runFor(16);
    std::vector<double> passes; // game time at which each pass began with the first unit
    for (auto& r : w.ads("admob", "load"))
        if (r["unit"] == "ai1") passes.push_back(r["t"]);
    ASSERT_GE(passes.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(passes[i] - passes[i - 1], game::LoadBackoff::Delay(int(i)), 0.05)
            << "rest " << i;
    EXPECT_EQ(w.admob->interIndex, 0);

    w.settings(R"({"admob": {"formats": {"Interstitial": {"fill": 1}, "Rewarded": {"fill": 1}}}})");
    // The next rest is 16 s, so a new pass is due about 30 s after the first. Nothing requests an
    // ad here; the checks below pass false, so the ads must have come from the retries.
    w.t.runFor(40);
    EXPECT_TRUE(w.admob->HasInterstitial(false));
    EXPECT_TRUE(w.admob->HasRewarded(false));
    EXPECT_FALSE(w.max->HasInterstitial(false));
}

TEST(AdNetworkAdmob, TestModeUsesTheSampleUnitWhileTheIndexWalksTheRealList) {
    // The sample unit has to fail, since a fill would end the walk after one load and hide that
    // the index runs through all three entries of the real list.
    ManagerWorld w(
        R"({"admob": {"units": {"ca-app-pub-3940256099942544/1033173712": {"fill": 0}}}})");
    w.manager->TestAds = true;
    w.startNetworks();
    auto inter = units(w, "admob", "Interstitial");
    // An empty list would slip through the next check, because 0 % 3 is 0.
    ASSERT_FALSE(inter.empty());
    EXPECT_EQ(inter.size() % 3, 0u) << "each pass: one per entry of the real list";
    for (auto& unit : inter)
        EXPECT_EQ(unit, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(w.admob->interIndex, 0);
}

TEST(AdNetworkAdmob, NoAppOpenAdIsLoadedForFamilies) {
    // The run with false proves that app-open loads do happen in this set-up, so the empty list
    // for families means something.
    for (bool family : {false, true}) {
        ManagerWorld w;
        w.manager->IsForFamily = family;
        w.startNetworks();
        EXPECT_EQ(units(w, "admob", "AppOpen").empty(), family);
    }
}

TEST(AdNetworkAdmob, AnAppOpenAdAskedForDuringItsLoadShowsWhenItArrivesIfAsked) {
    ManagerWorld w(R"({"admob": {"formats": {"AppOpen": {"latency": 2}}}})");
    // Initialised by hand and run just until the adapter is ready, so that the test goes on while
    // the 2 s app-open load is still under way.
    w.manager->Initialize_AdNetworks();
    w.t.runUntil([&] { return w.admob->isInitialized; }, 8);
    ASSERT_TRUE(w.admob->LoadingAppOpen);
    // This request must not be remembered. The single show counted below belongs to the flag set
    // on the next line, which is cleared once it has been used.
    w.admob->ShowAppOpen(); // during the load: nothing
    w.admob->ShowAppOpenOnLoad = true;
    w.t.runFor(2.2);
    EXPECT_EQ(units(w, "admob", "AppOpen", "show").size(), 1u);
    EXPECT_FALSE(w.admob->ShowAppOpenOnLoad);
}

TEST(AdNetworkAppLovin, FailedLoadsRetryAfterGrowingDelays) {
    // The delay doubles with the attempt, counted from 1, and stops at 64: attempt 6 gives 64, and
    // attempt 7 stays there instead of reaching 128.
    const double delays[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(game::LoadBackoff::Delay(attempt), delays[attempt - 1]);

    ManagerWorld w(R"({"max": {"units": {"mi": {"fill": 0, "latency": 0}}}})");
    w.startNetworks();
    // Delays of 2, 4, 8 and 16 s put the loads at about 0, 2, 6, 14 and 30 s. The sixth would be
    // due at about 62 s, so five is what to count on.
    w.t.runFor(60);
    std::vector<double> loads; // game time of each load of the interstitial unit
    for (auto& r : w.ads("max", "load"))
        if (r["unit"] == "mi") loads.push_back(r["t"]);
    ASSERT_GE(loads.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(loads[i] - loads[i - 1], delays[i - 1], 0.05) << "retry " << i;
    // No load has filled yet, so the attempt counter equals the number of loads.
    EXPECT_EQ(w.max->interAttempt, int(loads.size()));
    w.settings(R"({"max": {"units": {"mi": {"fill": 1}}}})");
    // An explicit request does not wait for the rest of the pending delay, which is why 0.1 s is
    // enough for the ad to arrive.
    EXPECT_FALSE(w.max->HasInterstitial(true)) << "a further load at once";
    w.t.runFor(0.1);
    EXPECT_TRUE(w.max->HasInterstitial(false));
    // A successful load resets the counter, so the next failure starts again from the 2 s delay.
    EXPECT_EQ(w.max->interAttempt, 0);
}

TEST(AdNetworkAppLovin, ItsBannerRefreshesAndEachLoadReachesTheManager) {
    ManagerWorld w(R"({"max": {"refresh_seconds": 10}})");
    w.startNetworks();
    int loaded = 0;
    // The manager's own handler is kept and called from the replacement, so counting the loads
    // does not cut off its normal reaction.
    auto handler = w.manager->OnMaxBannerLoaded;
    w.manager->OnMaxBannerLoaded = [&] {
        ++loaded;
        handler();
    };
    w.manager->ShowBanner();
    // With a refresh every 10 s the loads come at about 0, 10, 20 and 30 s.
    w.t.runFor(31);
    EXPECT_EQ(loaded, 4) << "the first load and three refreshes";
    w.manager->DestroyBanner();
    w.t.runFor(20);
    EXPECT_EQ(loaded, 4) << "a destroyed banner refreshes no more";
}

TEST(AdsManagerBanners, PositionsMapToMax) {
    // The last entry casts a number with no named position and expects the bottom centre, the
    // fallback for unknown values.
    const std::pair<AdPosition, MaxAdPosition> cases[] = {
        {AdPosition::Top, MaxAdPosition::TopCenter},
        {AdPosition::Bottom, MaxAdPosition::BottomCenter},
        {AdPosition::TopLeft, MaxAdPosition::TopLeft},
        {AdPosition::TopRight, MaxAdPosition::TopRight},
        {AdPosition::BottomLeft, MaxAdPosition::BottomLeft},
        {AdPosition::BottomRight, MaxAdPosition::BottomRight},
        {AdPosition::Center, MaxAdPosition::Centered},
        {AdPosition(42), MaxAdPosition::BottomCenter},
    };
    for (auto [admob, max] : cases)
        EXPECT_EQ(game::toMaxPosition(admob), max) << int(admob);
}

TEST(AdsManagerBanners, AShowRequestWantsTheBannerOnlyWhileAdsAreOn) {
    ManagerWorld w;
    // A static flag that outlives the world, so the test turns it back on before going further.
    game::FirebaseRemoteConfig::IsShowAds = false;
    w.manager->ShowBanner();
    EXPECT_FALSE(w.manager->BannerStatus);
    game::FirebaseRemoteConfig::IsShowAds = true;
    w.manager->ShowBanner(); // before either network is up
    EXPECT_TRUE(w.manager->BannerStatus);
    // The early request records the wish but creates nothing. It takes the second ShowBanner, once
    // the networks are up, to create the banners.
    EXPECT_TRUE(w.ads("admob", "create").empty());
    w.startNetworks();
    w.manager->ShowBanner(); // creates on both
    EXPECT_TRUE(w.admob->BannerCreated && w.max->BannerCreated);
}

TEST(AdsManagerBanners, RepositioningRemovesBothBannersButKeepsTheWish) {
    ManagerWorld w;
    w.startNetworks();
    w.manager->ShowBanner();
    w.t.runFor(0.5);
    w.manager->RepositionBanner(AdPosition::Bottom, game::BannerWidth::Full);
    EXPECT_TRUE(w.admob->BannerCreated) << "the same place: nothing";
    w.manager->RepositionBanner(AdPosition::Top, game::BannerWidth::Full);
    // A real move removes the banners of both networks, while the wish stays on.
    EXPECT_FALSE(w.admob->BannerCreated || w.max->BannerCreated);
    EXPECT_TRUE(w.manager->BannerStatus);
    w.manager->ShowMREC();
    w.manager->RepositionMREC(AdPosition::BottomLeft);
    EXPECT_TRUE(w.manager->MrecStatus);
    // Unlike the banner, a rectangle that is moved loses its wish. The BottomLeft request before
    // it left the wish standing.
    w.manager->RepositionMREC(AdPosition::Center);
    EXPECT_FALSE(w.manager->MrecStatus);
}

TEST(AdsManagerBanners, AMaxBannerFailingWhileNoneIsWantedLeavesBothHidden) {
    ManagerWorld w(R"({"max": {"units": {"mb": {"fill": 0}}}})");
    w.startNetworks();
    w.manager->ShowBanner();
    w.t.runFor(0.5);
    w.manager->HideBanner();
    w.max->DestroyBanner();
    w.max->InitializeBannerAds(); // fails
    w.t.runFor(0.5);
    EXPECT_FALSE(w.admob->BannerStatus);
    // Asks the simulated networks what is visible instead of relying on the adapters' own flags.
    for (auto* n :
         {&sdk::AdNetworks::of(w.t.world()).admob(), &sdk::AdNetworks::of(w.t.world()).max()})
        EXPECT_TRUE(n->visibleBanners().empty()) << n->network();
}

TEST(AdsManagerBanners, TheAdmobMrecFailingOnItsLastUnitTurnsTheWishOffAndDestroysMaxs) {
    // Only AdMob's units are set to fail. MAX's rectangle has no such setting, so its
    // disappearance follows from AdMob's failure.
    ManagerWorld w(R"({"admob": {"units": {"am1": {"fill": 0}, "am2": {"fill": 0}}}})");
    w.startNetworks();
    w.manager->ShowMREC();
    w.t.runFor(1);
    EXPECT_FALSE(w.manager->MrecStatus);
    EXPECT_FALSE(w.max->MRECCreated);
    EXPECT_FALSE(w.admob->MRECCreated);
}

} // namespace

namespace {

TEST(AdRequests, TheScenesRequestsReachTheRealManager) {
    ManagerWorld w;
    w.startNetworks();
    game::adrequests::ShowBanner(w.t.world());
    EXPECT_TRUE(w.manager->BannerStatus);
    game::adrequests::ShowRectangle(w.t.world());
    // Asking for the rectangle replaces the banner: one wish goes off as the other comes on.
    EXPECT_FALSE(w.manager->BannerStatus);
    EXPECT_TRUE(w.manager->MrecStatus);
    game::adrequests::ShowIntersetial(w.t.world());
    w.t.runFor(2);
    EXPECT_EQ(w.events("events", "Placements").back()["body"], R"({"Interstitial":"Init"})");
}

} // namespace
