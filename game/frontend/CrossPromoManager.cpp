#include "game/frontend/CrossPromoManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/Links.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneRefs.h"

namespace game {

using namespace prefkeys;

void CrossPromoManager::awake() {
    // An index beyond the list (the list became shorter) leaves the entries as the scene has
    // them, until the next download starts over.
    if (world().prefs().getInt(kCrossEnable) >= int(_GameDataPause.size()))
        engine::log::game::info("Nothing");
    else
        NextGame(0);
}

void CrossPromoManager::NextGame(int /*index*/) {
    int shown = world().prefs().getInt(kCrossEnable);
    for (std::size_t i = 0; i < _GameDataPause.size(); ++i)
        setShown(_GameDataPause[i], int(i) == shown);
}

void CrossPromoManager::DownloadGame(std::string gamelink) {
    engine::PreferenceStore& prefs = world().prefs();
    int c = prefs.getInt(kCrossEnable);
    // A negative stored index starts over too, as one past the end does.
    prefs.setInt(kCrossEnable, c >= 0 && c < int(_GameDataPause.size()) - 1 ? c + 1 : 0);
    NextGame(0);
    engine::log::game::info(std::to_string(prefs.getInt(kCrossEnable)));
    prefs.flush();
    openLinkSetting(world(), gamelink);
}

static const bool crossPromoManagerRegistered =
    engine::reflect<CrossPromoManager>("CrossPromoManager")
        .field("_GameDataPause", &CrossPromoManager::_GameDataPause)
        .op("NextGame", &CrossPromoManager::NextGame)
        .op("DownloadGame", &CrossPromoManager::DownloadGame)
        .done();

} // namespace game
