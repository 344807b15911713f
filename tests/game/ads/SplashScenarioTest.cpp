// The repository's start-up scenarios, played by the runner as `hunt` would: the policy
// accepted, the main menu reached and its rewarded video watched for 2000 coins; the same start
// offline, with the connectivity popup and its toasts; and a power-up's video in a wave hunt.
#include "tests/support/AdScenario.h"

#include <gtest/gtest.h>

namespace {

using testing_support::playAdScenario;
using testing_support::ScenarioRun;

// The frames at which a full-screen ad was asked to show while another was still up.
std::vector<engine::Json> fullScreenOverlaps(const ScenarioRun& run) {
    std::vector<engine::Json> overlaps;
    int up = 0;
    for (const engine::Json& r : run.trace) {
        if (r["kind"] != "ad" || r["format"] == "Banner" || r["format"] == "MREC") continue;
        if (r["action"] == "show" && up++ > 0) overlaps.push_back(r["frame"]);
        if (r["action"] == "closed" && up > 0) --up;
    }
    return overlaps;
}

TEST(SplashScenario, AcceptingThePolicyLeadsToARewardedVideoThatPays) {
    ScenarioRun p = playAdScenario("splash_rewarded.json");
    ScenarioRun again = playAdScenario("splash_rewarded.json");
    EXPECT_EQ(p.trace, again.trace) << "the services' threads keep the run repeatable";
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(p.has({{"kind", "prefs"}, {"key", "HightScore"}, {"value", 2000}}));
    EXPECT_TRUE(p.has(
        {{"kind", "ad"}, {"network", "admob"}, {"format", "Rewarded"}, {"action", "reward"}}));
    EXPECT_EQ(fullScreenOverlaps(p), std::vector<engine::Json>{});
}

TEST(SplashScenario, OfflineTheSceneChangeShowsThePopupAndRetryToasts) {
    ScenarioRun p = playAdScenario("splash_offline.json");
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(p.has({{"kind", "toast"}, {"text", "No Internet Connection!"}}));
    EXPECT_TRUE(p.has({{"kind", "toast"}, {"text", "Sorry, No Internet Connection!"}}));
    EXPECT_FALSE(p.has({{"kind", "ad"}, {"action", "show"}, {"format", "Rewarded"}}));
}

TEST(SplashScenario, AUserWhoDeclinesConsentGetsNoPersonalisedAds) {
    ScenarioRun p = playAdScenario("splash_consent_declined.json");
    ASSERT_EQ(p.status, 0) << p.err;
    std::size_t admobLoads = 0;
    for (const engine::Json& r : p.trace) {
        if (r["kind"] != "ad" || r["action"] != "load" || r["network"] != "admob") continue;
        ++admobLoads;
        EXPECT_EQ(r["extras"], engine::Json({{"npa", "1"}})) << r.dump();
    }
    EXPECT_GE(admobLoads, 3u);
    EXPECT_FALSE(p.has({{"kind", "ad"}, {"key", "has_user_consent"}, {"value", true}}));
}

TEST(SplashScenario, APowerUpsVideoInAWaveHuntGrantsThePowerUpNotCoins) {
    ScenarioRun p = playAdScenario("jungle_powerup_video.json");
    ScenarioRun again = playAdScenario("jungle_powerup_video.json");
    EXPECT_EQ(p.trace, again.trace);
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(p.has(
        {{"kind", "ad"}, {"network", "admob"}, {"format", "Rewarded"}, {"action", "reward"}}));
    EXPECT_FALSE(p.has({{"kind", "prefs"}, {"key", "HightScore"}}));
    EXPECT_EQ(fullScreenOverlaps(p), std::vector<engine::Json>{});
}

TEST(SplashScenario, LeavingASniperLevelShowsTheRectangleThenOneInterstitialThenTheMenusBanner) {
    ScenarioRun p = playAdScenario("sniper_leave_ads.json");
    ASSERT_EQ(p.status, 0) << p.err;
    // In order: the level's banner, the rectangle over the loading panel, the interstitial, the
    // menu (whose banner comes back).
    std::vector<std::string> seen;
    for (const engine::Json& r : p.trace) {
        std::string step;
        if (r["kind"] == "scene") step = r["name"].get<std::string>();
        if (r["kind"] == "ad" && r["network"] == "admob" &&
            (r["action"] == "show" || (r["format"] == "MREC" && r["action"] == "create")))
            step = r["format"].get<std::string>();
        if (!step.empty() && (seen.empty() || seen.back() != step)) seen.push_back(step);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Splash", "SniperPlay", "MREC", "Interstitial",
                                              "MainMenu", "Banner"}));
    EXPECT_EQ(fullScreenOverlaps(p), std::vector<engine::Json>{});
}

} // namespace
