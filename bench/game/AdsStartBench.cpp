// The ads layer in the running game: a headless frame of the main menu with the ads manager
// running and a banner showing, and the whole start from the splash to an active main menu with
// its slowest frames.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/WorldSettings.h"
#include "game/ads/AdsManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kMainMenu = 1;

// A returning player (the policy accepted before) at the splash, as the game starts.
struct Game {
    engine::World world;
    Game() {
        engine::log::setStderr(false);
        world.setPrefs(engine::PreferenceStore::inMemory());
        world.prefs().setInt("PrivacyPolicy", 1);
        world.system<engine::AudioClips>();
        world.system<engine::WorldSettings>().overlayFile(runner::defaultGameData() / "world.json");
        auto& scenes = world.system<engine::Scenes>();
        scenes.setDataRoot(runner::defaultGameData());
        scenes.load("Splash");
    }
    bool inMenu() { return world.activeScene().buildIndex == kMainMenu; }
};

void BM_MainMenuFrameWithAdsAndBanner(benchmark::State& state) {
    Game g;
    for (int i = 0; i < 60 * 30 && !g.inMenu(); ++i)
        g.world.step(kStep);
    if (!g.inMenu()) {
        state.SkipWithError("the splash never led to the main menu");
        return;
    }
    game::AdsManager::Instance()->ShowBanner();
    for (int i = 0; i < 60 * 2; ++i) // the banner loads and the menu's panels settle
        g.world.step(kStep);
    for (auto _ : state)
        g.world.step(kStep);
    state.counters["banner"] = game::AdsManager::Instance()->BannerStatus;
}
BENCHMARK(BM_MainMenuFrameWithAdsAndBanner)->Unit(benchmark::kMicrosecond);

void BM_StartFromSplashToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        std::vector<double> ms;
        while (!g.inMenu() && ms.size() < 60 * 30) {
            auto start = std::chrono::steady_clock::now();
            g.world.step(kStep);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        // One more frame: the menu's first frame, where its behaviours start.
        auto start = std::chrono::steady_clock::now();
        g.world.step(kStep);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        std::vector<double> sorted = ms;
        std::sort(sorted.rbegin(), sorted.rend());
        state.counters["frames"] = double(ms.size());
        state.counters["game_seconds"] = double(ms.size()) * kStep;
        state.counters["slowest_ms"] = sorted[0];
        state.counters["slowest_at_frame"] =
            double(std::max_element(ms.begin(), ms.end()) - ms.begin());
        state.counters["second_ms"] = sorted.size() > 1 ? sorted[1] : 0;
        state.counters["over_2ms"] =
            double(std::count_if(ms.begin(), ms.end(), [](double f) { return f > 2; }));
    }
}
BENCHMARK(BM_StartFromSplashToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
