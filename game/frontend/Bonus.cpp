#include "game/frontend/Bonus.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/Links.h"
#include "game/frontend/PrefKeys.h"

namespace game {

using namespace prefkeys;

void Bonus::start() {
    _ScoreManager = world().findFirst<ScoreManager>();
    togle = 1;
    togleRate = 1;
    // Written only when the key is absent, so that a "False" left by an earlier payment survives
    // the next start.
    if (!world().prefs().hasKey(kOnce)) world().prefs().setString(kOnce, "True");
}

void Bonus::RateUs() {
    if (togleRate == 1) {
        AdScoring();
        // The flag changes when the payment starts, not when the coins arrive, so a second tap
        // within the delay opens the link without paying twice.
        togleRate = 2;
    }
    open(rateUsLink);
}

void Bonus::DownloadIt() {
    if (togle == 1) {
        AdScoring();
        togle = 2;
    }
    open(downloadItLink);
}

void Bonus::DownlodItTrail() {
    engine::PreferenceStore& prefs = world().prefs();
    if (prefs.getString(kOnce) == "True") {
        AdScoring();
        prefs.setString(kOnce, "False");
    }
    open(downloadItTrailLink);
}

// Checks no limit itself: each call starts a payment of its own, and the link methods above decide
// whether to call.
void Bonus::AdScoring() {
    startRoutine(payLater());
}

engine::Routine Bonus::payLater() {
    // Game time stands still while the player is away in the store.
    co_await engine::wait(kBonusDelay);
    if (_ScoreManager)
        _ScoreManager->AddScore(kBonusCoins, "bonus");
    else
        engine::log::game::error("no wallet in the scene: the link bonus is lost");
}

void Bonus::open(const std::string& link) {
    openLinkSetting(world(), link);
}

static const bool bonusRegistered = engine::reflect<Bonus>("Bonus")
                                        .field("_ScoreManager", &Bonus::_ScoreManager)
                                        .field("togle", &Bonus::togle)
                                        .field("togleRate", &Bonus::togleRate)
                                        .field("rateUsLink", &Bonus::rateUsLink)
                                        .field("downloadItLink", &Bonus::downloadItLink)
                                        .field("downloadItTrailLink", &Bonus::downloadItTrailLink)
                                        .op("RateUs", &Bonus::RateUs)
                                        .op("DownloadIt", &Bonus::DownloadIt)
                                        .op("DownlodItTrail", &Bonus::DownlodItTrail)
                                        .op("AdScoring", &Bonus::AdScoring)
                                        .done();

} // namespace game
