/*
 * Reads the level locks from the preference store and handles leaving for the shop. The derived
 * lists supply the key prefix, and their level choices are written to the store before loadShop()
 * runs, since the scene may be left after that.
 */
#include "game/frontend/LevelLocks.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SceneExits.h"
#include "game/frontend/SceneRefs.h"

namespace game {

using namespace prefkeys;

void LevelLocks::start() {
    setShown(LoadingSplash, false);
}

void LevelLocks::refreshLocks() {
    const engine::PreferenceStore& prefs = world().prefs();
    for (std::size_t k = 0; k < LevelsNo.size(); ++k) {
        // Only 1 opens a level; any other value, above 1 included, keeps it locked.
        bool open = prefs.getInt(numberedKey(keyPrefix(), int(k) + kFirstLockedLevel)) == 1;
        setShown(LevelsNo[k], open);
        if (k < LevelLocked.size()) setShown(LevelLocked[k], !open);
    }
}

void LevelLocks::loadShop() {
    if (leaving_) return;
    setShown(LoadingSplash, true);
    // Keeps the result of the load, so a failed attempt clears the way for another press while a
    // successful one blocks any more.
    leaving_ = bool(sceneexits::load(world(), "Inventory"));
    if (!leaving_) setShown(LoadingSplash, false);
}

void OutdoorLevels::update() {
    if (LevelSelection && LevelSelection->activeInHierarchy()) refreshLocks();
}

void OutdoorLevels::startLevel(int& levelNumber, int lvl, std::string_view scene) {
    // A reference to the caller's own number, so the choice is recorded there as well.
    levelNumber = lvl;
    world().prefs().setString(kScene, scene);
    world().prefs().setString(kMode, "notModern");
    loadShop();
}

void EraLevels::update() {
    refreshLocks();
}

void EraLevels::chooseLevel(int& levelNumber, int lvl, std::string_view mode) {
    levelNumber = lvl;
    // The splash goes up with the choice, although the scene is not left until LoadScene() is
    // called.
    setShown(LoadingSplash, true);
    world().prefs().setString(kMode, mode);
}

void EraLevels::LoadScene(std::string scene) {
    world().prefs().setString(kScene, scene);
    loadShop();
}

} // namespace game
