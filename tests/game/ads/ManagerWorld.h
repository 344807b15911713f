#pragma once
// An ads manager with its two adapters, its remote-settings receiver and Firebase on one
// persistent object, ad unit ids for every format, and networks that answer fast.
#include "engine/input/Input.h"
#include "game/ads/AdsManager.h"
#include "game/ads/FetchAdsRemoteSettings.h"
#include "sdk/analytics/SecondaryAnalytics.h"
#include "tests/game/ads/AdsWorld.h"

namespace testing_support {

// Fast services: networks start in 0.5 s and load in 0.2 s, ads stay up 1 s, consent answers
// in 0.1 s and Remote Config in 0.2 s with ads on and AdMob first.
inline constexpr const char* kFastServices = R"({
  "admob": {"init_delay": 0.5, "latency": 0.2, "show_seconds": 1},
  "max": {"init_delay": 0.5, "latency": 0.2, "show_seconds": 1},
  "consent": {"latency": 0.1},
  "remote_config": {"latency": 0.2, "values": {"ShowAds": true, "ShowAdmobFirst": true}},
  "firebase": {"check_seconds": 0.1}})";

// Puts an ads manager, its two adapters, its remote-settings receiver and Firebase on one
// persistent object of `t`, with ad unit ids for every format, and wakes them.
inline game::AdsManager& addAdsManager(TestWorld& t) {
    game::ThreadDispatcher::Drain();
    auto& object = t->create("AdsManager");
    // Fields first, as scene data would set them, then the components wake.
    auto& admob = object.add<game::AdNetworkAdmob>();
    auto& max = object.add<game::AdNetworkAppLovin>();
    auto& receiver = object.add<game::FetchAdsRemoteSettings>();
    object.add<game::FirebaseManager>();
    object.add<game::FirebaseRemoteConfig>();
    auto& manager = object.add<game::AdsManager>();
    manager.Admob = &admob;
    manager.Applovin = &max;
    manager.RemoteSettings = &receiver;
    manager.BannerIDs = {"ab1", "ab2", "ab3"};
    manager.MrecIDs = {"am1", "am2"};
    manager.InterstitialIDs = {"ai1", "ai2", "ai3"};
    manager.RewardedIDs = {"ar1", "ar2"};
    manager.AppOpenIDs = {"ao1", "ao2"};
    manager.MaxBanner = "mb";
    manager.MaxMREC = "mm";
    manager.MaxInterstitial = "mi";
    manager.MaxRewarded = "mr";
    manager.MaxAppOpen = "mo";
    manager.MaxSDKKey = "max-key";
    manager.PrivacyPolicy = "https://example.com/privacy";
    t.step();
    return manager;
}

// An ads manager with the fast services, in a world of its own that later scenes can join:
// a fresh process's ad layer, the fast services laid over `t`'s settings, the manager added,
// consent accepted and both networks up (about 7 s of game time).
inline game::AdsManager& startAdsManager(TestWorld& t) {
    resetAdLayer();
    t->system<engine::WorldSettings>().overlay(engine::Json::parse(kFastServices));
    game::AdsManager& manager = addAdsManager(t);
    manager.Initialize_AdNetworks();
    t.runFor(7);
    return manager;
}

// The shows and hides among the ad records of `t`'s trace from the `from`-th record on, as
// "format action"; both networks hiding one format at once count as one hide.
inline std::vector<std::string> adShowsAndHides(TestWorld& t, std::size_t from = 0) {
    std::vector<std::string> out;
    const std::vector<engine::Json> records = t->system<engine::Trace>().records();
    for (std::size_t i = from; i < records.size(); ++i) {
        const engine::Json& r = records[i];
        if (r["kind"] != "ad" || (r["action"] != "show" && r["action"] != "hide")) continue;
        std::string step = r["format"].get<std::string>() + " " + r["action"].get<std::string>();
        if (out.empty() || out.back() != step) out.push_back(step);
    }
    return out;
}

class ManagerWorld : public AdsWorld {
public:
    explicit ManagerWorld(const char* settings = "{}") : AdsWorld(kFastServices) {
        this->settings(settings);
        manager = &addAdsManager(t);
        admob = manager->Admob.get();
        max = manager->Applovin.get();
        receiver = manager->RemoteSettings.get();
    }

    // Accepts consent and runs the start-up until both networks are up (about 6 s).
    void startNetworks() {
        manager->Initialize_AdNetworks();
        t.runFor(7);
    }
    std::vector<engine::Json> ads(std::string_view network, std::string_view action) {
        std::vector<engine::Json> out;
        for (auto& r : t->system<engine::Trace>().records())
            if (r["kind"] == "ad" && r["network"] == network && r["action"] == action)
                out.push_back(r);
        return out;
    }
    int coins() const { return prefs->getInt("HightScore"); }

    game::AdsManager* manager = nullptr;
    game::AdNetworkAdmob* admob = nullptr;
    game::AdNetworkAppLovin* max = nullptr;
    game::FetchAdsRemoteSettings* receiver = nullptr;
};

} // namespace testing_support
