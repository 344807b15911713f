/*
 * Turns the manager's app-open auto-show on at start, if AdConstants allows it, and off on
 * disable; without a manager neither call does anything.
 */
#include "game/ads/AppOpenAdapter.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"

namespace game {

void AppOpenAdapter::start() {
    if (!AdConstants::ShowAppOpenAfterwards()) return;
    if (AdsManager* m = AdsManager::Instance()) m->SetAppOpenAutoShow(true);
}

void AppOpenAdapter::onDisable() {
    if (AdsManager* m = AdsManager::Instance()) m->SetAppOpenAutoShow(false);
}

static const bool appOpenAdapterRegistered =
    engine::reflect<AppOpenAdapter>("AppOpenAdapter").done();

} // namespace game
