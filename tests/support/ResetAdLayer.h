#pragma once
// For tests that play several runs in one process, where `hunt` starts each in a process of its
// own: the ad layer's process-wide state goes back to what a fresh process has.
#include "engine/core/Log.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/FirebaseRemoteConfig.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseManager.h"

namespace testing_support {

// The ad layer's process-wide switches back at their start values, as a fresh process has them.
inline void resetAdLayer() {
    game::FirebaseRemoteConfig::ResetSwitches();
    game::FirebaseManager::hasInitialized = false;
    game::AnalyticsManager::PlacementName.reset();
    game::ConsentManager::IsFetching = false;
    engine::log::setEnabled(true); // an ads manager of an earlier test may have silenced it
}

} // namespace testing_support
