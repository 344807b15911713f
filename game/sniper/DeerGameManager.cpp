/*
 * Carries a level from stored number to scene change. start gathers waypoints before startLevel,
 * because createAnimal draws positions from them, and each animal created raises
 * currentAnimalCount. Each AnimalDied lowers it, and at zero the unlock is stored and
 * completionDelay waits to show the panel. The panel's buttons all go through LoadScene into
 * leave. The level to play and the highest one unlocked are two separate preferences, both counted
 * from 0.
 */
#include "game/sniper/DeerGameManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/frontend/HuntWatcher.h"
#include "game/frontend/PrefKeys.h"
#include "sdk/firebase/FirebaseAnalytics.h"

#include <algorithm>
#include <string>

namespace game {

using namespace prefkeys;

namespace {
// Shorter than the 5 s a carcass stays, so the panel appears while the last animal still lies
// there.
constexpr double kCompletionDelay = 3;
constexpr double kBeforeInterstitial = 2;
constexpr double kAfterInterstitial = 3;
} // namespace

void DeerGameManager::start() {
    CurrentLvl = world().prefs().getInt(kSniperLvl); // 0 when absent
    // Adds to the existing list instead of replacing it, so whoever already shares that list sees
    // the new waypoints.
    for (engine::SceneObject* child : object().children())
        WayPoints->emplace_back(child);
    startLevel();
}

void DeerGameManager::startLevel() {
    // Also guards the clamp below, whose upper bound would be -1 with an empty table.
    if (AnimalsInfo.empty()) {
        engine::log::game::error("DeerGameManager has no levels in AnimalsInfo");
        return;
    }
    // A stored level beyond the table (the table shrank since) plays the nearest level.
    int wanted = CurrentLvl;
    // With five levels a stored 7 becomes 4, and a negative number becomes 0. The stored
    // preference itself is not rewritten.
    CurrentLvl = std::clamp(CurrentLvl, 0, lastLevel());
    if (CurrentLvl != wanted)
        engine::log::game::warning("Sniper level " + std::to_string(wanted) +
                                   " is not in the table; " + "playing level " +
                                   std::to_string(CurrentLvl));
    engine::log::game::info(std::to_string(CurrentLvl) + "   Started");

    const My1Struct& level = AnimalsInfo[std::size_t(CurrentLvl)];
    // Empty references are dropped first, so every draw in createAnimal yields a real template.
    std::vector<const engine::SceneObject*> templates;
    for (const auto& animal : level.Animals)
        if (animal) templates.push_back(animal.get());
    if (templates.empty() && level.AnimalCount > 0)
        engine::log::game::error("Sniper level " + std::to_string(CurrentLvl) + " has no animals");
    else
        for (int i = 0; i < level.AnimalCount; ++i)
            createAnimal(templates);

    ShowBanner();
    sdk::FirebaseAnalytics::LogEvent(world(), "Sniper_Level_Start_" + std::to_string(CurrentLvl));
}

// The list must not be empty, as one entry is drawn without a check; startLevel sees to that.
void DeerGameManager::createAnimal(const std::vector<const engine::SceneObject*>& templates) {
    engine::Random& random = world().random();
    const engine::SceneObject& animal =
        *templates[std::size_t(random.range(0, int(templates.size())))];
    // Without waypoints the animals stand at the director's own place.
    engine::Vec3 position = object().position();
    engine::Quat rotation = object().rotation();
    std::vector<engine::SceneObject*> points;
    for (const auto& point : *WayPoints)
        if (point) points.push_back(point.get());
    if (!points.empty()) {
        // Position and rotation are drawn separately, so an animal may stand at one waypoint and
        // face as another does. Several animals can draw the same place.
        position = points[std::size_t(random.range(0, int(points.size())))]->position();
        rotation = points[std::size_t(random.range(0, int(points.size())))]->rotation();
    }
    world().instantiate(animal, position, rotation);
    // Counts animals actually created, so the countdown in AnimalDied matches what is in the
    // scene.
    currentAnimalCount += 1;
}

void DeerGameManager::AnimalDied() {
    // Watchers hear of every kill, including the last, before the count is tested.
    tellHuntWatchers(world(), [](HuntWatcher& w) { w.animalKilled(nullptr, 0); });
    currentAnimalCount -= 1;
    if (currentAnimalCount > 0) return;
    engine::log::game::info("Mission Completed");
    engine::PreferenceStore& prefs = world().prefs();
    // Only the highest unlocked level opens a new one: with the maximum at 2, finishing level 2
    // stores 3, while replaying level 1 changes nothing. The last level has nothing after it to
    // open. Storing happens before the completion delay, so the unlock does not depend on the
    // panel.
    if (CurrentLvl >= prefs.getInt(kSniperLvlMax) && CurrentLvl < lastLevel())
        prefs.setInt(kSniperLvlMax, CurrentLvl + 1);
    startRoutine(completionDelay());
}

engine::Routine DeerGameManager::completionDelay() {
    co_await engine::wait(kCompletionDelay);
    tellHuntWatchers(world(), [](HuntWatcher& w) { w.runEnded(true, 0); });
    if (CompletePanel) CompletePanel->setActive(true);
    ShowIntersetial();
    ShowRectangle();
    sdk::FirebaseAnalytics::LogEvent(world(),
                                     "Sniper_Level_Complete_" + std::to_string(CurrentLvl));
}

void DeerGameManager::Next() {
    engine::PreferenceStore& prefs = world().prefs();
    int level = prefs.getInt(kSniperLvl);
    // Moves the stored level on, and the reloaded scene reads it in start. With five levels, 3
    // becomes 4, while 4 stays and is played again.
    if (level < lastLevel()) prefs.setInt(kSniperLvl, level + 1);
    LoadScene(kSniperScene);
}

void DeerGameManager::ReStart() {
    LoadScene(kSniperScene);
}

void DeerGameManager::mainMenu() {
    LoadScene(kMainMenuScene);
}

void DeerGameManager::LoadScene(int num) {
    startRoutine(leave(num));
}

// The loading panel covers both waits: the interstitial is requested after 2 s and the scene load
// starts 3 s later, 5 s after the button.
engine::Routine DeerGameManager::leave(int num) {
    if (LoadingPanel) LoadingPanel->setActive(true);
    ShowRectangle();
    co_await engine::wait(kBeforeInterstitial);
    ShowIntersetial();
    co_await engine::wait(kAfterInterstitial);
    world().system<engine::Scenes>().loadAsync(num);
}

static const bool deerGameManagerRegistered =
    withAdRequests(engine::reflect<DeerGameManager>("DeerGameManager")
                       .field("WayPoints", &DeerGameManager::WayPoints)
                       .field("AnimalsInfo", &DeerGameManager::AnimalsInfo)
                       .field("CurrentLvl", &DeerGameManager::CurrentLvl)
                       .field("currentAnimalCount", &DeerGameManager::currentAnimalCount)
                       .field("LoadingPanel", &DeerGameManager::LoadingPanel)
                       .field("CompletePanel", &DeerGameManager::CompletePanel)
                       .op("AnimalDied", &DeerGameManager::AnimalDied)
                       .op("Next", &DeerGameManager::Next)
                       .op("ReStart", &DeerGameManager::ReStart)
                       .op("mainMenu", &DeerGameManager::mainMenu)
                       .op("LoadScene", &DeerGameManager::LoadScene))
        .done();

} // namespace game
