// The ad layer's small questions and its two persistent switches.
#include "game/ads/AdConstants.h"
#include "game/ads/MonetizationLogger.h"

#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using game::AdConstants;
using game::AdFormat;
using testing_support::AdsWorld;

TEST(AdConstants, TheAppOpenCheckIsFalseExactlyOncePerInstallation) {
    AdsWorld w;
    // The question changes state: it answers false and leaves 1 stored under ShowAppOpen, so
    // asking twice for one decision would give false, then true.
    EXPECT_FALSE(AdConstants::ShowAppOpenAfterwards());
    EXPECT_EQ(w.prefs->getInt("ShowAppOpen"), 1);
    EXPECT_TRUE(AdConstants::ShowAppOpenAfterwards());
    EXPECT_TRUE(AdConstants::ShowAppOpenAfterwards());
}

TEST(AdConstants, AdmobTestUnitsByFormat) {
    AdsWorld w;
    // Banner and MREC share one unit.
    const std::pair<AdFormat, const char*> cases[] = {
        {AdFormat::Banner, "ca-app-pub-3940256099942544/6300978111"},
        {AdFormat::MREC, "ca-app-pub-3940256099942544/6300978111"},
        {AdFormat::Interstitial, "ca-app-pub-3940256099942544/1033173712"},
        {AdFormat::Rewarded, "ca-app-pub-3940256099942544/5224354917"},
        {AdFormat::AppOpen, "ca-app-pub-3940256099942544/9257395921"},
        {AdFormat::NativeAd, "ca-app-pub-3940256099942544/2247696110"},
    };
    for (auto [format, unit] : cases)
        EXPECT_EQ(AdConstants::GetAdmobTestID(format), unit) << game::name(format);
    // A format without a test unit and a value outside the enumeration both give nullopt, not some
    // fallback unit.
    EXPECT_EQ(AdConstants::GetAdmobTestID(AdFormat::RewardedInt), std::nullopt);
    EXPECT_EQ(AdConstants::GetAdmobTestID(AdFormat(42)), std::nullopt);
}

TEST(AdConstants, AcceptingThePolicyIsOnDiskAtOnce) {
    AdsWorld w;
    // The preferences move to a file in the world's data directory, so that a second connection
    // has a path to open.
    auto file = w.t.dataDir() / "prefs.sqlite";
    w.t->setPrefs(std::shared_ptr<engine::PreferenceStore>(engine::PreferenceStore::open(file)));
    EXPECT_FALSE(AdConstants::PolicyAccepted());
    AdConstants::AcceptPolicy();
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    // Another reader of the file sees it while the game still runs.
    sqlite3* db = nullptr;
    // A separate read-only connection sees only committed data: a write still held in memory or in
    // an open transaction would leave the row missing or old.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE name = 'PrivacyPolicy'", -1, &st,
                       nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

TEST(AdConstants, DebugModeComesFromTheBuildOrTheStoredSwitch) {
    AdsWorld w;
    EXPECT_FALSE(AdConstants::IsDebugBuild());
    // The setting alone turns debug mode on, with nothing stored.
    w.settings(R"({"development_build": true})");
    EXPECT_TRUE(AdConstants::IsDebugBuild());
    AdConstants::SwitchToDebugMode(); // already in debug mode: nothing
    EXPECT_FALSE(w.prefs->hasKey("DevMode"));
    EXPECT_FALSE(w.t->app().quitRequested());

    // With the build flag off again, the stored switch has to do it: DevMode becomes 1, the app is
    // asked to quit and a short toast is shown.
    w.settings(R"({"development_build": false})");
    AdConstants::SwitchToDebugMode();
    EXPECT_EQ(w.prefs->getInt("DevMode"), 1);
    EXPECT_TRUE(AdConstants::IsDebugBuild());
    EXPECT_TRUE(w.t->app().quitRequested());
    EXPECT_TRUE(w.traced({{"kind", "toast"}, {"text", "Debug Mode Enabled"}, {"long", false}}));
}

TEST(AdConstants, AnyNetworkCountsAsInternet) {
    // Settings given here hold from the start; settings() changes them in the running world.
    AdsWorld w(R"({"network": false})");
    EXPECT_FALSE(AdConstants::InternetAvailable());
    w.settings(R"({"network": true})"); // a Wi-Fi without internet is still a network
    EXPECT_TRUE(AdConstants::InternetAvailable());
}

TEST(MonetizationLogger, PrefixesItsLines) {
    AdsWorld w;
    // The caller passes the bare text, and the logger adds the prefix.
    game::MonetizationLogger::Log("GatherConsent");
    EXPECT_TRUE(w.logged("[Monetization] GatherConsent"));
}

} // namespace
