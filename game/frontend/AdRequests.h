#pragma once
// The ad requests that scenes outside the ad layer make. Each asks the shared ads manager and
// does nothing while none exists: the ads layer registers the class "AdsManager" with its
// operations itself, so these calls reach it through the reflection registry.
//
//   ShowBanner, ShowAdaptive   HideAllBanners, then ShowBanner
//   ShowRectangle              HideAllBanners, then ShowMREC
//   ShowIntersetial            ShowInterstitial with the placement name "Init"
//   PowerUpCall                PowerUpCall with the power-up's scene object
#include "engine/core/World.h"

namespace game::adrequests {

void ShowBanner(engine::World& world);
void ShowAdaptive(engine::World& world);
void ShowRectangle(engine::World& world);
void ShowIntersetial(engine::World& world);
void PowerUpCall(engine::World& world, engine::SceneObject* powerUp);

} // namespace game::adrequests
