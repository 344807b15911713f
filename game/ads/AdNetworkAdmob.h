#pragma once
// The adapter between the ads manager and the mobile ads SDK (AdMob): an adaptive banner, a
// 300 x 250 medium rectangle, interstitials, rewarded and app-open ads. Each format walks the
// manager's list of ad unit ids on failure. Every SDK callback only queues its step on the
// ThreadDispatcher; the steps below run on the main thread.
#include "engine/core/Routine.h"
#include "game/ads/AdImpressionData.h"
#include "game/ads/AdNetworkBase.h"
#include "game/ads/LoadBackoff.h"
#include "sdk/ads/AdNetworkService.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class AdsManager;
struct AdValue;

class AdNetworkAdmob : public AdNetworkBase {
public:
    // SDK ad objects by id, 0 for none.
    int bannerView = 0;
    int mrecView = 0;
    int interstitialAd = 0;
    int rewardedAd = 0;
    int appOpenAd = 0;
    int bannerIndex = 0, mrecIndex = 0, interIndex = 0, rewardIndex = 0, appOpenIndex = 0;
    bool m_IsShowingAppOpenAd = false;
    bool BannerStatus = false;
    bool LoadingAppOpen = false;
    bool ShowAppOpenOnLoad = false;
    AdImpressionData bannerImp, mrecImp, interImp, rewardedImp, appOpenImp;
    std::string interAdUnitId, rewardAdUnitId;
    bool BannerCreated = false, BannerLoaded = false, MRECCreated = false, MRECLoaded = false;

    void Initialize() override;
    bool HasBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool HasMREC();
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    void ShowInterstitial();
    bool HasInterstitial(bool doRequest) override;
    void ShowRewardedAd();
    bool HasRewarded(bool doRequest) override;
    void RequestRewardedAd();
    void RequestAppOpenAd();
    void AppOpenResponse(int ad, std::optional<sdk::AdError> error);
    void ShowAppOpen();
    // The extras of a request: "npa" = "1" when the user declined personalised ads at the
    // consent form, "0" where consent is not required, none otherwise.
    nlohmann::ordered_json CreateAdRequest() const;

    void RequestBanner();
    void RequestMREC();
    void RequestInterstitial();

private:
    void HandleInitCompleteAction();
    void InterstitialLoadCallback(int ad, std::optional<sdk::AdError> error);
    void RewardedLoadCallback(int ad, std::optional<sdk::AdError> error);
    void LoadNextAppOpen();
    void DestroyAppOpen();
    void BannerView_OnBannerAdLoaded();
    void BannerView_OnBannerAdLoadFailed();
    void MrecView_OnBannerAdLoaded();
    void MrecView_OnBannerAdLoadFailed();
    void InterstitialAd_OnAdImpressionRecorded();
    void InterstitialAd_OnAdFullScreenContentClosed();
    void RewardedAd_OnAdImpressionRecorded();
    void RewardedAd_OnUserEarnedReward();
    void RewardedAd_OnAdFullScreenContentClosed();
    void AppOpenAd_OnAdFullScreenContentOpened();
    void AppOpenAd_OnAdFullScreenContentClosed();
    void AppOpenAd_OnAdFullScreenContentFailed();
    void OnPaid(const sdk::AdRevenue& revenue, AdImpressionData AdNetworkAdmob::*record);

    using Request = void (AdNetworkAdmob::*)();
    bool readyOrRequest(int ad, bool doRequest, Request request);
    void loadResult(int ad, bool failed, int& held, int& index,
                    std::vector<std::string> AdsManager::*list, const std::string& unit,
                    const char* kind, LoadBackoff& backoff, Request request);
    // The next pass over a format's units after a rest, unless something asked meanwhile.
    engine::Routine RetryPass(double seconds, LoadBackoff& backoff, Request request);
    sdk::AdNetworkService& sdk() const;
    AdsManager* manager() const;
    // The unit of a request: the test unit in test mode, else the list's entry at `index`.
    std::optional<std::string> unitFor(AdFormat format, const std::vector<std::string>& list,
                                       int index) const;
    // Listener whose every callback queues the step on the dispatcher.
    sdk::AdListener marshalled(std::function<void(AdNetworkAdmob&)> loaded,
                               std::function<void(AdNetworkAdmob&)> failed,
                               AdImpressionData AdNetworkAdmob::*record);

    LoadBackoff interBackoff_, rewardBackoff_;
};

} // namespace game
