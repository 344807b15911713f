// The front end's scenes: loading the main menu and the weapon shop from their files, and one
// headless frame of each with every list, switch, wallet and turntable running.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60;

struct FrontWorld {
    World world;
    Scenes& scenes;
    FrontWorld() : scenes(world.system<Scenes>()) {
        log::setStderr(false);
        world.setPrefs(PreferenceStore::inMemory());
        world.system<AudioClips>();
        scenes.setDataRoot(runner::defaultGameData());
    }
    ~FrontWorld() { log::setStderr(true); }
};

// The menu's scene index is 1, the shop's is 2.
void BM_LoadScene(benchmark::State& state) {
    FrontWorld f;
    int index = int(state.range(0));
    for (auto _ : state)
        f.scenes.load(index); // read, build and replace the previous copy
    state.SetLabel(f.world.activeScene().name);
}
BENCHMARK(BM_LoadScene)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SceneFrame(benchmark::State& state) {
    FrontWorld f;
    f.scenes.load(int(state.range(0)));
    for (int i = 0; i < 60; ++i) // past the shop's first weapon switch
        f.world.step(kStep);
    for (auto _ : state)
        f.world.step(kStep);
    state.SetLabel(f.world.activeScene().name);
}
BENCHMARK(BM_SceneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
