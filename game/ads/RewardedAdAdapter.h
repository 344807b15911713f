#pragma once
// Makes any button a rewarded-video button: its placement name and what the scene does when the
// reward is granted are scene data.
#include "engine/core/World.h"
#include "engine/ui/ButtonBinding.h"

#include <string>
#include <vector>

namespace game {

class RewardedAdAdapter : public engine::Behaviour {
public:
    std::string PlacementName;
    std::vector<engine::ButtonBinding> OnRewardComplete;

    void CallRewardedAd();
};

} // namespace game
