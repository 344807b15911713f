/*
 * Runs the main menu from button operations and a per-frame check of the overlay panels. Play
 * starts a routine that loads the next scene in the background, holds it behind an ad and a fixed
 * wait, then lets it activate. The link buttons share one helper that ignores empty settings, and
 * the rewarded video clears a pending environment choice before it is requested.
 */
#include "game/frontend/MenuManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/AdRequests.h"
#include "game/frontend/Links.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneExits.h"
#include "game/frontend/SceneRefs.h"
#include "sdk/firebase/FirebaseAnalytics.h"

namespace game {

using namespace prefkeys;

void MenuManager::start() {
    // Gameplay scenes may leave the game slowed or stopped.
    world().setTimeScale(1);
    ShowBanner();
}

void MenuManager::update() {
    if (!menu) return;
    bool overlay = false;
    // One shown panel is enough to hide the menu; it returns on the first update that finds all
    // five hidden.
    for (const auto& panel : {dailybonus, setting, storer, escape, reward})
        overlay = overlay || isShown(panel);
    menu->setActive(!overlay);
}

void MenuManager::LoadScene() {
    if (playing_) return;
    // Set before the routine starts, so a second press during the wait cannot begin another load.
    playing_ = true;
    startRoutine(playTransition());
}

engine::Routine MenuManager::playTransition() {
    // Loading starts with activation withheld, so the wait and the load overlap instead of adding
    // up.
    auto load = sceneexits::load(world(), "Inventory", false);
    if (!load) {
        // With the scene unavailable the menu stays, so the button is freed for another try.
        playing_ = false;
        co_return;
    }
    ShowRectangle();
    // Real time keeps the wait at four seconds whatever the time scale.
    co_await engine::waitReal(kPlayWait);
    ShowIntersetial();
    load->allowSceneActivation = true;
    sdk::FirebaseAnalytics::LogEvent(world(), "Play_Button");
}

void MenuManager::yes() {
    // Preferences are written out before quitting, so changes not yet flushed are kept.
    world().prefs().flush();
    world().app().quit();
}

void MenuManager::No() {
    engine::PreferenceStore& prefs = world().prefs();
    // Both switches must read exactly "True"; if either is off, every source keeps its present
    // mute state.
    if (prefs.getString(kSoundOn) != "True" || prefs.getString(kMusicOn) != "True") return;
    for (engine::AudioSource* source : world().findAll<engine::AudioSource>(true))
        source->mute = false;
}

void MenuManager::MoreGames() {
    openLinkSetting(world(), adrequests::linkSetting(world(), "MoreGames"));
}

void MenuManager::Rateus() {
    openLinkSetting(world(), rateUsLink);
}

void MenuManager::Privacy() {
    openLinkSetting(world(), adrequests::linkSetting(world(), "PrivacyPolicy"));
}

void MenuManager::ShowRewardedAd() {
    // The coins video: an environment's video asked for earlier and never watched to the end
    // must not turn this reward into an unlock.
    if (world().prefs().getInt(kMode) > 0) world().prefs().setInt(kMode, 0);
    adrequests::ShowRewarded(world(), "Reward");
}

static const bool menuManagerRegistered =
    withAdRequests(engine::reflect<MenuManager>("MenuManager")
                       .field("menu", &MenuManager::menu)
                       .field("dailybonus", &MenuManager::dailybonus)
                       .field("setting", &MenuManager::setting)
                       .field("storer", &MenuManager::storer)
                       .field("escape", &MenuManager::escape)
                       .field("reward", &MenuManager::reward)
                       .field("rateUsLink", &MenuManager::rateUsLink)
                       .op("LoadScene", &MenuManager::LoadScene)
                       .op("yes", &MenuManager::yes)
                       .op("No", &MenuManager::No)
                       .op("MoreGames", &MenuManager::MoreGames)
                       .op("Rateus", &MenuManager::Rateus)
                       .op("Privacy", &MenuManager::Privacy)
                       .op("ShowRewardedAd", &MenuManager::ShowRewardedAd))
        .done();

} // namespace game
