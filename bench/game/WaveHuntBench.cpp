// Headless frame cost of a wave hunt with many animals alive at once, in the Jungle and in the
// hunting grounds with the most trees and rocks (Ancient) and hills (Desert): deer
// and stags walking and fleeing, boars (the kit's character damage and the health bar's aim
// ray), raptors and wolves wandering, charging and striking on the navigation mesh, the
// crosshair's aim ray, the director, the spawner's search and the HUD.
#include "bench/game/BenchScene.h"
#include "engine/navigation/NavAgent.h"
#include "game/field/WaveSpawner.h"
#include "kits/shooter/FpsPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60;
const char* const kKinds[] = {"FieldDeer", "FieldStag", "FieldBoar", "FieldRaptor", "FieldWolf"};
const char* const kScenes[] = {"Jungle", "Ancient", "Desert"};

void BM_WaveHuntFrame(benchmark::State& state) {
    World world;
    Scenes& scenes = bench::loadGameScene(world, kScenes[state.range(1)]);
    world.step(kStep);
    // The animals come from the benchmark, not from the waves; the player outlives the strikes.
    world.findFirst<game::WaveSpawner>()->setEnabled(false);
    auto* player = world.findFirst<kits::FpsPlayer>();
    int count = int(state.range(0));
    Random& random = world.random();
    for (int i = 0; i < count; ++i) {
        float angle = random.range(0.0f, 6.2831853f), radius = random.range(8.0f, 60.0f);
        Vec3 at{radius * std::sin(angle), 0, radius * std::cos(angle)};
        world.instantiate(*scenes.findTemplate(kKinds[i % std::size(kKinds)]), at,
                          fromEuler({0, random.range(0.0f, 360.0f), 0}));
    }
    for (int i = 0; i < 120; ++i) {
        player->hitPoints = 1e9f;
        world.step(kStep);
    }

    for (auto _ : state) {
        player->hitPoints = 1e9f;
        world.step(kStep);
    }

    int moving = 0, animals = 0;
    for (auto* agent : world.findAll<NavAgent>()) {
        animals += 1;
        moving += agent->speed > 0 && agent->hasPath();
    }
    state.counters["animals"] = animals;
    state.counters["moving_at_end"] = moving;
    log::setStderr(true);
}
BENCHMARK(BM_WaveHuntFrame)
    ->ArgNames({"animals", "scene"})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Unit(benchmark::kMicrosecond);

} // namespace
