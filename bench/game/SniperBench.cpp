// Headless frame cost of the sniper play scene with its animals walking between waypoints:
// the rifle's aim ray and readout, the prey's per-frame steps, their agents, physics and the
// UI, outside bullet flights.
#include "bench/game/BenchScene.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/DeerGameManager.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60;

void BM_SniperSceneFrame(benchmark::State& state) {
    World world;
    bench::loadGameScene(world, game::DeerGameManager::kSniperScene);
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
