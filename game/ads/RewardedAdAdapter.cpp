/*
 * Asks the ads manager for a rewarded ad under PlacementName and, when the reward is reported,
 * runs the OnRewardComplete bindings in order. The component may be gone by then, so the callback
 * tests its Ref first. Without a manager, nothing runs.
 */
#include "game/ads/RewardedAdAdapter.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdsManager.h"

namespace game {

void RewardedAdAdapter::CallRewardedAd() {
    AdsManager* m = AdsManager::Instance();
    if (!m) return;
    m->ShowRewarded(
        [self = engine::Ref<RewardedAdAdapter>(this)] {
            if (!self) return;
            for (const engine::ButtonBinding& reaction : self->OnRewardComplete)
                engine::invokeBinding(reaction);
        },
        PlacementName);
}

static const bool rewardedAdAdapterRegistered =
    engine::reflect<RewardedAdAdapter>("RewardedAdAdapter")
        .field("PlacementName", &RewardedAdAdapter::PlacementName)
        .field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
        .op("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd)
        .done();

} // namespace game
