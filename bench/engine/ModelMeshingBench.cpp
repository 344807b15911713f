// Meshing the models of a scene: from their descriptions (goal: under 200 ms for a scene) and
// from the disk cache on a second start (goal: under 10 ms). Run from the source tree, or set
// HUNT_GAME_DATA to the game's data folder:
//   taskset -c 0,1 build/release/bench_engine --benchmark_filter=Model
#include "engine/core/World.h"
#include "engine/graphics/ModelLibrary.h"
#include "engine/graphics/ModelMesher.h"
#include "engine/scene/Scenes.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

const Names kSniperScene = {"Deer", "Boar", "Elk", "Wolf", "SniperRifle"};
const Names kWaveHunt = {"Deer",         "Stag", "Raptor", "TRex", "Bear",
                         "AssaultRifle", "Pine", "Oak",    "Bush", "Rock"};

std::filesystem::path gameData() {
    if (const char* dir = std::getenv("HUNT_GAME_DATA")) return dir;
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "data" / "models")) return dir / "data";
        if (dir == dir.parent_path()) break;
    }
    return "data";
}

std::vector<engine::ModelHandle> descriptions(const Names& names) {
    static engine::World world;
    static bool ready = (world.system<engine::Scenes>().setDataRoot(gameData()), true);
    (void)ready;
    std::vector<engine::ModelHandle> out;
    for (const std::string& name : names)
        out.push_back(world.system<engine::ModelLibrary>().find(name));
    return out;
}

std::size_t triangles(const engine::MeshedModel& m) {
    return m.lods.empty() ? 0 : m.lods.front().triangleCount();
}

std::vector<const engine::ModelDescription*> plain(const std::vector<engine::ModelHandle>& models) {
    std::vector<const engine::ModelDescription*> out;
    for (const auto& d : models)
        out.push_back(d.get());
    return out;
}

// Every model of the scene meshed as on a first start: an empty cache, the models meshed side
// by side as the renderer asks for them, and written to the cache.
void MeshFromScratch(benchmark::State& state, const Names* names) {
    auto models = descriptions(*names);
    std::size_t tris = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::TempDir dir;
        engine::ModelMeshCache cache(dir.path());
        state.ResumeTiming();
        tris = 0;
        for (const auto& m : cache.getAll(plain(models)))
            tris += triangles(*m);
    }
    state.counters["triangles"] = double(tris);
}
BENCHMARK_CAPTURE(MeshFromScratch, SniperScene, &kSniperScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(MeshFromScratch, WaveHunt, &kWaveHunt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every model of the scene read back from the disk cache, as on a second start.
void MeshFromCache(benchmark::State& state, const Names* names) {
    auto models = descriptions(*names);
    testing_support::TempDir dir;
    engine::ModelMeshCache(dir.path()).getAll(plain(models));
    for (auto _ : state) {
        engine::ModelMeshCache fresh(dir.path()); // an empty memory, as a new process has
        benchmark::DoNotOptimize(fresh.getAll(plain(models)));
    }
}
BENCHMARK_CAPTURE(MeshFromCache, SniperScene, &kSniperScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeshFromCache, WaveHunt, &kWaveHunt)->Unit(benchmark::kMillisecond);

} // namespace
