// The remote ad settings: the stored copy, received JSON texts, and the seven Remote Config
// switches that stay off until a fetch of this run activates.
#include "game/ads/AdsRemoteSettings.h"
#include "game/ads/FetchAdsRemoteSettings.h"

#include "tests/game/ads/AdsWorld.h"

#include <gtest/gtest.h>

namespace {

using game::AdsRemoteSettings;
using game::FirebaseRemoteConfig;
using testing_support::AdsWorld;

// Compared as text with the stored copy, so the order of the keys and the lack of spaces matter as
// much as the values.
constexpr const char* kDefaults =
    R"({"ShowInternetPopup":true,"ShowMediationOn2GB":false,"NextInterstitialDelay":90})";

TEST(AdsRemoteSettings, TheFirstLaunchStoresTheGameDataRecordAndLogsIt) {
    // The new world resets the ad layer, so the first Instance call below loads the settings
    // afresh and writes the record to the empty store.
    AdsWorld w;
    AdsRemoteSettings& s = AdsRemoteSettings::Instance();
    EXPECT_EQ(w.prefs->getString("AdsSettings_Key"), kDefaults);
    EXPECT_TRUE(w.logged(std::string("Loaded RemoteSettings: \n\n") + kDefaults));
    EXPECT_EQ(&s, &AdsRemoteSettings::Instance());
}

// A readable object is kept word for word, even with missing or unknown keys:
// {"ShowInternetPopup":false} leaves the delay at 90 and is not filled up in the store. A wrong
// type, such as "soon" or 2.5 for the whole-number delay, or a text that is no object, rejects the
// copy, and the defaults are stored instead.
TEST(AdsRemoteSettings, TheStoredCopyOverlaysTheRecordAndAnUnreadableOneIsReplaced) {
    struct Case {
        const char* stored;
        bool popup;
        int delay;
        const char* afterwards;
    } cases[] = {
        {R"({"NextInterstitialDelay":25,"Other":1})", true, 25,
         R"({"NextInterstitialDelay":25,"Other":1})"},
        {R"({"ShowInternetPopup":false})", false, 90, R"({"ShowInternetPopup":false})"},
        {"not json", true, 90, kDefaults},
        {R"({"NextInterstitialDelay":"soon"})", true, 90, kDefaults},
        {R"({"NextInterstitialDelay":2.5})", true, 90, kDefaults},
        {"[1,2]", true, 90, kDefaults},
    };
    for (const Case& c : cases) {
        AdsWorld w;
        // Has to come before the first Instance call, which is when the stored copy is read.
        w.prefs->setString("AdsSettings_Key", c.stored);
        AdsRemoteSettings& s = AdsRemoteSettings::Instance();
        EXPECT_EQ(s.ShowInternetPopup, c.popup) << c.stored;
        EXPECT_EQ(s.NextInterstitialDelay, c.delay) << c.stored;
        EXPECT_EQ(w.prefs->getString("AdsSettings_Key"), c.afterwards) << c.stored;
    }
}

TEST(FetchAdsRemoteSettings, AReceivedTextReplacesTheStoredCopyAndTakesEffectAtOnce) {
    AdsWorld w;
    auto& fetch = w.t->create("Remote").add<game::FetchAdsRemoteSettings>();
    // Changes the value in memory only; the store still holds the defaults, as the loop below
    // confirms.
    AdsRemoteSettings::Instance().ShowMediationOn2GB = true;
    // Empty, blank and "{}" texts carry no settings and must leave the store alone.
    for (const char* ignored : {"", "{}", "  "}) {
        fetch.ParseData(ignored);
        EXPECT_EQ(w.prefs->getString("AdsSettings_Key"), kDefaults) << "'" << ignored << "'";
    }
    fetch.ParseData(R"({"NextInterstitialDelay":30})");
    AdsRemoteSettings& s = AdsRemoteSettings::Instance();
    EXPECT_EQ(s.NextInterstitialDelay, 30);
    EXPECT_TRUE(s.ShowInternetPopup);
    // Keys absent from the received text keep their current value, here the true set by hand, not
    // the default false.
    EXPECT_TRUE(s.ShowMediationOn2GB);
    // The store gets the received text itself, not the merged values.
    EXPECT_EQ(w.prefs->getString("AdsSettings_Key"), R"({"NextInterstitialDelay":30})");
    EXPECT_TRUE(w.logged("Saved RemoteSettings: \n\n{\"NextInterstitialDelay\":30}"));

    fetch.ParseData("garbage text"); // unreadable: the current values are stored in its place
    EXPECT_EQ(s.NextInterstitialDelay, 30);
    EXPECT_EQ(w.prefs->getString("AdsSettings_Key"),
              R"({"ShowInternetPopup":true,"ShowMediationOn2GB":true,"NextInterstitialDelay":30})");
}

// A switch missing from the fetched values reads as false, and the text "true" counts as true. A
// fetch that fails, is offline or never answers leaves all the switches off.
TEST(FirebaseRemoteConfig, TheSwitchesFollowTheFirstActivatedFetchOnly) {
    struct Case {
        const char* name;
        const char* world;
        bool admobFirst, ads, pauseInit;
    } cases[] = {
        {"all defined", R"({"remote_config": {"values": {"ShowAdmobFirst": true,
            "ShowAds": true, "ShowPauseInit": "true"}}})",
         true, true, true},
        {"no ShowAdmobFirst", R"({"remote_config": {"values": {"ShowAds": true}}})", false, true,
         false},
        {"failed fetch", R"({"remote_config": {"fetch": "failure", "values": {"ShowAds": true}}})",
         false, false, false},
        {"offline", R"({"network": false, "remote_config": {"values": {"ShowAds": true}}})", false,
         false, false},
        {"never answers", R"({"remote_config": {"fetch": "pending", "values": {"ShowAds": true}}})",
         false, false, false},
    };
    for (const Case& c : cases) {
        // A world for each case, so that switches turned on by one case are off again before the
        // next.
        AdsWorld w(c.world);
        w.t->create("Config").add<FirebaseRemoteConfig>();
        EXPECT_FALSE(FirebaseRemoteConfig::IsShowAds) << "before the fetch: " << c.name;
        w.t.runFor(2);
        EXPECT_EQ(FirebaseRemoteConfig::IsShowAdmobFirst, c.admobFirst) << c.name;
        EXPECT_EQ(FirebaseRemoteConfig::IsShowAds, c.ads) << c.name;
        EXPECT_EQ(FirebaseRemoteConfig::IsShowPauseInit, c.pauseInit) << c.name;
        EXPECT_FALSE(FirebaseRemoteConfig::IsShowMenuRecBanner) << c.name;
        // No retry and no refresh: a later change of the server's values is not seen.
        w.settings(R"({"network": true, "remote_config": {"fetch": "success",
                       "values": {"ShowAds": false, "ShowMenuRecBanner": true}}})");
        // Where the first fetch brought ShowAds true, the server's new false must not arrive. In
        // the other cases ShowAds is false either way, so only ShowMenuRecBanner turning true
        // would give away a second fetch.
        w.t.runFor(2);
        EXPECT_EQ(FirebaseRemoteConfig::IsShowAds, c.ads) << c.name;
        EXPECT_FALSE(FirebaseRemoteConfig::IsShowMenuRecBanner) << c.name;
    }
}

} // namespace
