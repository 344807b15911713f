/*
 * Shows which levels are open, and loads the level scene after a short wait with an ad request.
 * setLevelsDetail() paints the buttons from the highest level reached; _SetLevels() checks and
 * stores a choice, then hands over to _LoadScene(), which starts the sniperLoad() routine. The
 * loading_ flag spans that whole stretch and is cleared only if the load fails.
 */
#include "game/frontend/LevelManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneExits.h"
#include "game/frontend/SceneRefs.h"
#include "sdk/firebase/FirebaseAnalytics.h"

namespace game {

using namespace prefkeys;

void LevelManager::start() {
    setLevelsDetail();
}

void LevelManager::setLevelsDetail() {
    MaxLvl = world().prefs().getInt(kSniperLvlMax);
    for (std::size_t i = 0; i < LevelsButton.size(); ++i) {
        int level = int(i);
        // Levels count from 0 here, like the buttons, and the highest level reached is itself
        // open.
        bool open = level <= MaxLvl;
        if (engine::Button* button = LevelsButton[i].get()) button->interactable = open;
        // Lists shorter than the buttons leave those levels' faces as the scene has them.
        showFace(refAt(ButtonImages, i), (open ? Buttonselected : Buttnunselected).get());
        showFace(refAt(BottomImage, i), (open ? Bottomselected : Bottomunselected).get());
        showFace(refAt(StarsImage, i), (open ? Starselected : Starnunselected).get());
        // With MaxLvl at 3, levels 0 to 2 read "Played", level 3 "Start" and level 4 onward
        // "Locked".
        if (engine::Text* text = refAt(PlayText, i))
            text->setText(level < MaxLvl ? "Played" : level == MaxLvl ? "Start" : "Locked");
    }
}

void LevelManager::_SetLevels(int num) {
    // A level below the first is no level: refused like a locked one.
    if (num < 0 || world().prefs().getInt(kSniperLvlMax) < num) return;
    // The same scene is loaded whatever the level, so the chosen number is passed on through the
    // store and must be written before the load begins.
    world().prefs().setInt(kSniperLvl, num);
    _LoadScene(kSniperScene);
}

void LevelManager::_LoadScene(int num) {
    // A second press while the level loads would queue a second load behind the first.
    if (loading_) return;
    // Set before the routine starts, so that the routine's own reset after a failed load is the
    // later write.
    loading_ = true;
    startRoutine(sniperLoad(num));
    setShown(LoadinPanel, true);
    sdk::FirebaseAnalytics::LogEvent(world(), "Sniper_Mode_Selected");
    sdk::FirebaseAnalytics::LogEvent(world(), "Sniper_Level_Selected_" + std::to_string(num));
}

engine::Routine LevelManager::sniperLoad(int num) {
    // Asked for ahead of the two waits, which gives the ad their combined time to appear before
    // the scene is loaded.
    ShowRectangle();
    co_await engine::wait(kBeforeLoad);
    co_await engine::wait(kThenLoad);
    if (!sceneexits::load(world(), num)) {
        // After a failed load the flag and the panel both go back, so the player can pick a level
        // again.
        loading_ = false;
        setShown(LoadinPanel, false);
    }
}

// withAdRequests adds the ad operations inherited from AdRequester to the same registration,
// before done() ends it.
static const bool levelManagerRegistered =
    withAdRequests(engine::reflect<LevelManager>("LevelManager")
                       .field("MaxLvl", &LevelManager::MaxLvl)
                       .field("LevelsButton", &LevelManager::LevelsButton)
                       .field("ButtonImages", &LevelManager::ButtonImages)
                       .field("BottomImage", &LevelManager::BottomImage)
                       .field("StarsImage", &LevelManager::StarsImage)
                       .field("PlayText", &LevelManager::PlayText)
                       .field("Buttonselected", &LevelManager::Buttonselected)
                       .field("Buttnunselected", &LevelManager::Buttnunselected)
                       .field("Bottomselected", &LevelManager::Bottomselected)
                       .field("Bottomunselected", &LevelManager::Bottomunselected)
                       .field("Starselected", &LevelManager::Starselected)
                       .field("Starnunselected", &LevelManager::Starnunselected)
                       .field("LoadinPanel", &LevelManager::LoadinPanel)
                       .op("setLevelsDetail", &LevelManager::setLevelsDetail)
                       .op("_SetLevels", &LevelManager::_SetLevels)
                       .op("_LoadScene", &LevelManager::_LoadScene))
        .done();

} // namespace game
