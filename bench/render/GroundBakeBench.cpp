// The CPU cost of baking a scene's ground colour (GroundBake) at the terrain's full resolution:
// "ms" for all its grounds, "frames" the frames GroundTextures spreads it over, and "slice_ms"
// the cost of one frame's slice, which must stay a few milliseconds.
#include "bench/game/BenchScene.h"
#include "engine/physics/GroundCollider.h"
#include "render/terrain/GroundTextures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

constexpr std::array kBakeScenes = {"Tropical", "SniperPlay", "JungleCar"};

void GroundBakeOfScene(benchmark::State& state) {
    engine::World world;
    bench::loadGameScene(world, kBakeScenes[std::size_t(state.range(0))]);
    std::vector<engine::GroundCollider*> grounds = world.findAll<engine::GroundCollider>();
    long texels = 0;
    double seconds = 0;
    std::vector<render::GroundBake::Band> bands;
    for (auto _ : state) {
        texels = 0;
        auto start = std::chrono::steady_clock::now();
        for (const engine::GroundCollider* g : grounds) {
            render::GroundBake bake(*g, render::GroundTextures::kTexel,
                                    render::GroundTextures::kMaxSide);
            texels += bake.cost();
            bands.clear();
            bake.bake(bake.cost(), bands);
            benchmark::DoNotOptimize(bake.texels(0));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double ms = 1e3 * seconds / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["texels"] = double(texels);
    state.counters["frames"] = double((texels + render::GroundTextures::kTexelsPerFrame - 1) /
                                      render::GroundTextures::kTexelsPerFrame);
    state.counters["slice_ms"] =
        ms * double(render::GroundTextures::kTexelsPerFrame) / double(texels);
    state.SetLabel(kBakeScenes[std::size_t(state.range(0))]);
}
BENCHMARK(GroundBakeOfScene)
    ->DenseRange(0, int(kBakeScenes.size()) - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace
