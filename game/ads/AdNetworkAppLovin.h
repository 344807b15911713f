#pragma once
// The adapter between the ads manager and the MAX mediation SDK: one ad unit per format, taken
// from the manager when the SDK is ready. A failed interstitial or rewarded load is retried on
// the same unit after 2, 4, 8 ... 64 seconds of game time. Every SDK callback only queues its
// step on the ThreadDispatcher; the steps below run on the main thread.
#include "engine/core/Routine.h"
#include "game/ads/AdEnums.h"
#include "game/ads/AdNetworkBase.h"
#include "sdk/ads/AdNetworkService.h"

#include <string>

namespace game {

class AdsManager;

class AdNetworkAppLovin : public AdNetworkBase {
public:
    std::string BannerID, MRECID, InterstitialID, RewardedID, AppOpenID;
    bool BannerCreated = false, BannerLoaded = false, MRECCreated = false, MRECLoaded = false;
    int interAttempt = 0;
    int rewardAttempt = 0;

    void Initialize() override;
    void InitializeBannerAds();
    bool HasBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void InitializeMRECAds();
    bool HasMREC();
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    bool HasInterstitial(bool doRequest) override;
    void ShowInterstitial();
    void ShowRewardedAd();
    bool HasRewarded(bool doRequest) override;
    void OnAppOpenDismissedEvent();
    void ShowAppOpenIfReady();
    // Whether the SDK holds an app-open ad ready for AppOpenID (the manager asks).
    bool AppOpenReady() const;

    // Tells the SDK whether the user consents to personalised ads: at start, and again when
    // the user changes the choice.
    void TellConsent();

    void onDisable() override;

private:
    void OnSdkInitialized();
    void AssignIDs();
    void InitializeInterstitialAds();
    void RequestInterstitial();
    void InitializeRewardedAds();
    void RequestRewardedAd();
    void InitialiseAppOpenAd();
    void LoadAppOpen();
    void Banner_OnAdLoadedEvent();
    void Banner_OnAdLoadFailedEvent();
    void MREC_OnAdLoadedEvent();
    void MREC_OnAdLoadFailedEvent();
    void Interstitial_OnAdHiddenEvent();
    void Interstitial_OnAdLoadFailedEvent();
    void Rewarded_OnAdHiddenEvent();
    void Rewarded_OnAdLoadFailedEvent();
    void Rewarded_OnAdReceivedRewardEvent();
    void AppOpen_OnAdDisplayedEvent();
    void OnPaid(const sdk::AdRevenue& revenue, AdFormat format);
    engine::Routine RetryAfter(double seconds, bool interstitial);

    sdk::AdNetworkService& sdk() const;
    AdsManager* manager() const;
    sdk::AdListener fullScreenListener(AdFormat format);
    // A banner or MREC slot's callbacks, each queued for the main thread.
    sdk::AdListener slotListener(void (AdNetworkAppLovin::*loaded)(),
                                 void (AdNetworkAppLovin::*failed)(), AdFormat format);

    int banner_ = 0, mrec_ = 0; // the SDK's slots, 0 for none
    bool listening_ = false;    // the SDK-initialised handler is subscribed
};

} // namespace game
