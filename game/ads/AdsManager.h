#pragma once
// The one object through which the game reaches advertising. Made by the first scene, it
// survives every scene change and is reached as AdsManager::Instance(). Its work is in three
// files: start-up and network selection (AdsManagerStartup.cpp), full-screen ads with pacing
// and rewards (AdsManagerFullScreen.cpp), banners and medium rectangles (AdsManagerBanners.cpp).
// Everything runs on the main thread; the networks reach it through the ThreadDispatcher.
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/ads/AdEnums.h"
#include "game/ads/AdNetworkAdmob.h"
#include "game/ads/AdNetworkAppLovin.h"
#include "game/ads/AdPosition.h"
#include "game/ads/FetchAdsRemoteSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {
enum class AppState;
}

namespace game {

class AdsManager : public engine::Behaviour {
public:
    using OnAdnetworkInit = std::function<void()>;
    using Callback = std::function<void()>;
    static constexpr const char* Version = "2.4.0";

    // --- settings (scene data) ---
    bool IsForFamily = false;
    bool TestAds = false;
    engine::Ref<AdNetworkAdmob> Admob;
    engine::Ref<AdNetworkAppLovin> Applovin;
    engine::Ref<FetchAdsRemoteSettings> RemoteSettings;
    std::string AppID;
    std::vector<std::string> BannerIDs, MrecIDs, InterstitialIDs, RewardedIDs, AppOpenIDs;
    std::string MaxSDKKey;
    std::string MaxBanner, MaxMREC, MaxInterstitial, MaxRewarded, MaxAppOpen;
    BannerWidth BannerSize = BannerWidth::Full;
    AdPosition BannerPos = AdPosition::Bottom;
    AdPosition MrecPos = AdPosition::BottomLeft;
    std::string PrivacyPolicy;
    std::string MoreGames;
    engine::Ref<engine::SceneObject> LoadinSplash;
    engine::Ref<engine::Image> FillBar;
    int SceneLoadTime1 = 2;
    // The debug gesture: DebugTouches fingers held DebugHoldSeconds within the first
    // DebugWindowSeconds of the first run; the mediation debugger opens from the
    // DebuggerCalls-th press of its hidden button on.
    int DebugTouches = 4;
    float DebugHoldSeconds = 3;
    float DebugWindowSeconds = 10;
    int DebuggerCalls = 5;
    // RateUsLink: this address followed by the package identifier.
    std::string StoreLink = "market://details?id=";
    std::string PackageName = "com.hunt.game";

    // --- run-time state ---
    bool BannerStatus = false, MrecStatus = false;
    bool BannerWasActive = false, MrecWasActive = false;
    Callback OnMaxBannerLoaded, OnMaxBannerFailed, OnMaxMRECLoaded, OnMaxMRECFailed;
    Callback OnRewardComplete;
    float InterstitialTimer = 0;
    engine::Ref<engine::SceneObject> Obss;
    float AppOpenTimer = 0;
    int NextAppOpenDelay = 5;
    float RamSize = -1;
    int cn = 0;

    static AdsManager* Instance() { return instance_.get(); }
    static OnAdnetworkInit OnAdmobInitSuccess, OnApplovinInitSuccess;

    // --- start-up and network selection ---
    void Initialize_AdNetworks();
    float Ram();
    static std::optional<std::string> GetAndroidAdvertiserId();
    static std::optional<std::string> GetAdvertisingID() { return GetAndroidAdvertiserId(); }
    void DebuggerOn();
    void ReportDeviceInfo();

    // --- full-screen ads, pacing and rewards ---
    void ShowInterstitial(const std::string& placementName);
    void ShowInterstitial(Callback onReward, const std::string& placementName);
    void ShowInterstitial_Static(const std::string& placementName);
    void ShowInterstitial_Static(Callback onReward, const std::string& placementName);
    void ShowRewarded(Callback UserReward, const std::string& placementName);
    // The scenes' and scenarios' form: no reward callback.
    void ShowRewardedByName(const std::string& placementName) {
        ShowRewarded(nullptr, placementName);
    }
    void PowerUpCall(engine::SceneObject* Obj);
    void InvokeReward();
    void InvokeRewardIntersetial();
    void RewardUser();
    // The 2000 coins, with the reason the wallet shows ("video", "ad watched").
    void RewardUser(const std::string& reason);
    void UnlockMode();
    void ExtendInterstitialTime();
    void ResetInterstitialTime() { InterstitialTimer = 0; }
    void ExtendAppOpenTime();
    bool HasInterstitial();
    bool HasRewarded();
    bool HasAnyRewarded();
    AdFormat InterstitialType() const;
    void OnAppStateChanged(sdk::AppState state);
    void ShowAppOpen();
    void SetAppOpenAutoShow(bool value);
    void LoadingInterstitial();
    void VisitPrivacyPolicy();
    std::string RateUsLink() const { return StoreLink + PackageName; }

    // --- banners and medium rectangles ---
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RepositionBanner(AdPosition pos, BannerWidth width);
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    void RepositionMREC(AdPosition newPos);
    void HideAllBanners();
    void ResumeAllBanners();
    MaxAdPosition MaxBannerPos() const { return toMaxPosition(BannerPos); }
    MaxAdPosition MaxMrecPos() const { return toMaxPosition(MrecPos); }

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Routine Initialize_Routine();
    engine::Routine Retry_Consent();
    engine::Routine DebugGesture();
    engine::Routine FillLoadingBar();
    void InterstitialCore();
    bool grantPendingPowerUp();
    // The reward routing; `reason` names the coins it may pay in the wallet.
    void routeReward(const std::string& reason);
    void PushClocks();
    void InstallMaxBannerHandlers();
    bool FullScreenShowing() const;
    float now() const;

    static engine::Ref<AdsManager> instance_;
    bool firstRun_ = false;
    bool duplicate_ = false;
};

} // namespace game
