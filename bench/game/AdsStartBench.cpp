// The ads layer in a running game: a headless frame of a menu-like scene (the splash's loading
// screen) with the ads manager running and a banner showing, and the whole start from the
// splash to the next scene with its slowest frame.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/WorldSettings.h"
#include "game/ads/AdsManager.h"
#include "game/services/SplashPopup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;

struct Game {
    engine::World world;
    explicit Game(int nextScene, float loadingSeconds) {
        engine::log::setStderr(false);
        world.setPrefs(engine::PreferenceStore::inMemory());
        world.prefs().setInt("PrivacyPolicy", 1); // a returning player: the start runs at once
        world.system<engine::AudioClips>();
        auto& settings = world.system<engine::WorldSettings>();
        settings.overlayFile(runner::defaultGameData() / "world.json");
        auto& scenes = world.system<engine::Scenes>();
        scenes.setDataRoot(runner::defaultGameData());
        scenes.load("Splash");
        auto* splash = world.findFirst<game::SplashPopup>();
        splash->LevelToLoadIndex = nextScene;
        splash->LoadingDuration = loadingSeconds;
    }
};

void BM_MenuFrameWithAdsAndBanner(benchmark::State& state) {
    Game g(6, 1e6f); // stays on the loading screen
    for (int i = 0; i < 60 * 6; ++i)
        g.world.step(kStep);
    game::AdsManager::Instance()->ShowBanner();
    for (int i = 0; i < 60; ++i)
        g.world.step(kStep);
    game::AdsManager::Instance()->ShowBanner();
    for (auto _ : state)
        g.world.step(kStep);
    state.counters["banner"] = game::AdsManager::Instance()->BannerStatus;
}
BENCHMARK(BM_MenuFrameWithAdsAndBanner)->Unit(benchmark::kMicrosecond);

void BM_StartFromSplashToNextScene(benchmark::State& state) {
    for (auto _ : state) {
        Game g(6, 7);
        std::vector<double> ms;
        while (g.world.activeScene().buildIndex != 6 && ms.size() < 60 * 30) {
            auto start = std::chrono::steady_clock::now();
            g.world.step(kStep);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        state.counters["frames"] = double(ms.size());
        // The next scene is built over the first frames and put in place at the last: those
        // are the scene's cost; the others are the start-up's own.
        state.counters["slowest_frame_ms"] = *std::max_element(ms.begin(), ms.end());
        double own = 0;
        for (std::size_t i = 3; i + 1 < ms.size(); ++i)
            own = std::max(own, ms[i]);
        state.counters["slowest_startup_frame_ms"] = own;
    }
}
BENCHMARK(BM_StartFromSplashToNextScene)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
