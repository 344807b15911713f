// Switching from the main menu to a hunt and back over frames, as the game does behind its
// loading bar: the slowest frame of the switch, and the frame that puts the new scene in place.
#include "bench/game/BenchScene.h"
#include "engine/scene/WorldSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;
constexpr std::array kHunts = {"Jungle", "Tropical", "SniperPlay"};
// Frames run in the new scene after the switch: its behaviours start and its agents first move.
constexpr int kFramesAfter = 3;

struct SwitchFrames {
    std::vector<double> ms; // each frame from the request on
    std::size_t activation = 0;
};

double timedStep(engine::World& world) {
    const auto start = std::chrono::steady_clock::now();
    world.step(kStep);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

SwitchFrames switchTo(engine::World& world, const std::string& scene) {
    SwitchFrames frames;
    world.system<engine::Scenes>().loadAsync(scene);
    while (world.activeScene().name != scene && frames.ms.size() < 60 * 30)
        frames.ms.push_back(timedStep(world));
    frames.activation = frames.ms.size() - 1;
    for (int i = 0; i < kFramesAfter; ++i)
        frames.ms.push_back(timedStep(world));
    return frames;
}

// The least time of each frame over the iterations leaves out other programs taking the core.
void report(benchmark::State& state, const std::string& prefix, const std::vector<double>& least,
            std::size_t activation) {
    state.counters[prefix + "slowest_ms"] = *std::max_element(least.begin(), least.end());
    state.counters[prefix + "activation_ms"] = least[activation];
    state.counters[prefix + "frames"] = double(least.size());
}

void keepLeast(std::vector<double>& least, const std::vector<double>& ms) {
    if (least.empty()) least.assign(ms.size(), 1e9);
    for (std::size_t i = 0; i < std::min(least.size(), ms.size()); ++i)
        least[i] = std::min(least[i], ms[i]);
}

void BM_AsyncSwitchFromMainMenu(benchmark::State& state) {
    const std::string hunt = kHunts[std::size_t(state.range(0))];
    std::vector<double> there, back;
    SwitchFrames lastThere, lastBack;
    for (auto _ : state) {
        engine::World world;
        world.system<engine::WorldSettings>().overlayFile(runner::defaultGameData() / "world.json");
        bench::loadGameScene(world, "MainMenu");
        for (int i = 0; i < 30; ++i)
            world.step(kStep);
        lastThere = switchTo(world, hunt);
        lastBack = switchTo(world, "MainMenu");
        if ((!there.empty() && there.size() != lastThere.ms.size()) ||
            world.activeScene().name != "MainMenu") {
            state.SkipWithError("the switch took different frames in two runs, or never ended");
            return;
        }
        keepLeast(there, lastThere.ms);
        keepLeast(back, lastBack.ms);
    }
    report(state, "", there, lastThere.activation);
    report(state, "back_", back, lastBack.activation);
    state.SetLabel(hunt);
    engine::log::setStderr(true);
}
BENCHMARK(BM_AsyncSwitchFromMainMenu)
    ->DenseRange(0, int(kHunts.size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
