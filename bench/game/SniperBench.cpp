// Headless frame cost of the sniper play scene with its animals walking between waypoints:
// the rifle's aim ray and readout, the prey's per-frame steps, their agents, physics and the
// UI, outside bullet flights.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/DeerGameManager.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60;

void BM_SniperSceneFrame(benchmark::State& state) {
    log::setStderr(false);
    World world;
    world.setPrefs(PreferenceStore::inMemory());
    world.system<AudioClips>();
    Scenes& scenes = world.system<Scenes>();
    scenes.setDataRoot(runner::defaultGameData());
    scenes.load(game::DeerGameManager::kSniperScene);
    auto* director = world.findFirst<game::DeerGameManager>();
    director->AnimalsInfo.at(0).AnimalCount = int(state.range(0));
    // Past the start-up pause: every animal is on its way to a waypoint.
    for (int i = 0; i < 90; ++i)
        world.step(kStep);

    for (auto _ : state)
        world.step(kStep);

    int walking = 0;
    for (auto* animal : world.findAll<game::DeerEnemyAI>())
        walking += animal->agent && animal->agent->speed > 0;
    state.counters["animals"] = double(world.findAll<game::DeerEnemyAI>().size());
    state.counters["walking_at_end"] = walking;
    log::setStderr(true);
}
BENCHMARK(BM_SniperSceneFrame)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
