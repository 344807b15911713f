#pragma once
// A bare wave-hunt world for the field tests: an in-memory store, the director on "GameManager"
// with its wallet and four panels, the player, and helpers to read the trace's events.
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/field/GameMaster.h"
#include "game/frontend/ScoreManager.h"
#include "kits/shooter/FpsPlayer.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace field_test {

using namespace engine;

struct FieldWorld {
    testing_support::TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};
    SceneObject* manager = nullptr;
    game::GameMaster* director = nullptr;
    kits::FpsPlayer* player = nullptr;

    // `sceneName` names the scene the objects live in (event names are built from it).
    explicit FieldWorld(std::string sceneName = "Jungle");

    // An object tagged "Enemy" to copy, as a wave's template.
    SceneObject& enemyTemplate(const std::string& name);
    int events(const std::string& name) const;
    std::vector<std::string> eventNames() const;
    int coins() const { return prefs->getInt("HightScore"); }
};

} // namespace field_test
