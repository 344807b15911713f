#pragma once
// A headless world with a scene of the game's data loaded, as the benchmarks of the game's
// scenes start: log on standard error off, an in-memory store, the built-in sounds.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"

#include <variant>

namespace bench {

inline engine::Scenes& loadGameScene(engine::World& world, std::variant<int, const char*> scene) {
    engine::log::setStderr(false);
    world.setPrefs(engine::PreferenceStore::inMemory());
    world.system<engine::AudioClips>();
    engine::Scenes& scenes = world.system<engine::Scenes>();
    scenes.setDataRoot(runner::defaultGameData());
    std::visit([&](auto s) { scenes.load(s); }, scene);
    return scenes;
}

} // namespace bench
