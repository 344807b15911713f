#pragma once
// The ad requests that scenes outside the ad layer make. Each asks the shared ads manager and
// does nothing while none exists: the ads layer registers the class "AdsManager" with its
// operations itself, so these calls reach it through the reflection registry.
//
//   ShowBanner, ShowAdaptive   HideAllBanners, then ShowBanner
//   ShowRectangle              HideAllBanners, then ShowMREC
//   HideAllBanners             HideAllBanners
//   ShowIntersetial            ShowInterstitial with the placement name "Init"
// The rewarded video and the link settings go to the same manager, for the menu and the shop.
//   PowerUpCall                PowerUpCall with the power-up's scene object
#include "engine/core/World.h"

#include <string>
#include <string_view>

namespace game::adrequests {

void ShowBanner(engine::World& world);
void ShowAdaptive(engine::World& world);
void ShowRectangle(engine::World& world);
void HideAllBanners(engine::World& world);
void ShowIntersetial(engine::World& world);
// A rewarded video with no completion action; the manager grants its own reward.
void ShowRewarded(engine::World& world, std::string_view placement);
// The manager's link setting `name` ("MoreGames", "PrivacyPolicy"); empty, with an error logged,
// when there is no manager to ask.
std::string linkSetting(engine::World& world, std::string_view name);
void PowerUpCall(engine::World& world, engine::SceneObject* powerUp);

} // namespace game::adrequests
