#pragma once
// The sniper play scene from data/, loaded as the game loads it, for the window's tests.
#include "engine/audio/AudioClip.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/DeerGameManager.h"
#include "game/sniper/SniperControllerScrip.h"
#include "tests/support/TestWorld.h"

namespace render_test {

inline void loadSniperScene(testing_support::TestWorld& t) {
    t->setPrefs(engine::PreferenceStore::inMemory());
    t->system<engine::AudioClips>(); // serves "sound:" assets
    t->system<engine::Scenes>().load(game::DeerGameManager::kSniperScene);
}

// A live animal of the level, or null once all are down.
inline game::DeerEnemyAI* liveAnimal(engine::World& world) {
    for (game::DeerEnemyAI* a : world.findAll<game::DeerEnemyAI>())
        if (!a->Died) return a;
    return nullptr;
}

} // namespace render_test
