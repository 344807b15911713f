#pragma once
// The developer panel: one button per ad operation, and a count of the rewards it earned.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

class TestAds : public engine::Behaviour {
public:
    engine::Ref<engine::Text> RewardCounter;
    int rewardCount = 0;

    void ShowConsentForm();
    void ShowInterstitial();
    void ShowRewarded();
    void BannerShow();
    void BannerHide();
    void BannerDestroy();
    void MrecShow();
    void MrecHide();
    void MrecDestroy();
    void ShowAppOpen();
    void ShowPrivacyPolicy();
};

} // namespace game
