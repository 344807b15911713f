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
#include <numeric>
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

// Wall-clock milliseconds of each frame from the splash's first to the menu's first (the frame
// after the switch, where its behaviours start), and which frame put the menu in place.
struct StartFrames {
    std::vector<double> ms;
    std::size_t activation = 0;
};

StartFrames startFrames() {
    Game g;
    StartFrames frames;
    bool menuFrameDone = false;
    while (!menuFrameDone && frames.ms.size() < 60 * 30) {
        menuFrameDone = g.inMenu();
        auto start = std::chrono::steady_clock::now();
        g.world.step(kStep);
        frames.ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!menuFrameDone && g.inMenu()) frames.activation = frames.ms.size() - 1;
    }
    return frames;
}

// Each iteration plays the whole start. A frame's cost is the least it took over the
// iterations, which leaves out the other programs of a shared machine taking the core.
void BM_StartFromSplashToMainMenu(benchmark::State& state) {
    std::vector<double> least;
    double slowestSeen = 0;
    std::size_t activation = 0;
    for (auto _ : state) {
        const StartFrames frames = startFrames();
        const std::vector<double>& ms = frames.ms;
        activation = frames.activation;
        if (least.empty()) least.assign(ms.size(), 1e9);
        if (ms.size() != least.size()) {
            state.SkipWithError("the start took different frames in two runs");
            return;
        }
        for (std::size_t i = 0; i < ms.size(); ++i)
            least[i] = std::min(least[i], ms[i]);
        slowestSeen = std::max(slowestSeen, *std::max_element(ms.begin(), ms.end()));
    }
    std::vector<double> sorted = least;
    std::sort(sorted.rbegin(), sorted.rend());
    state.counters["frames"] = double(least.size());
    state.counters["game_seconds"] = double(least.size()) * kStep;
    state.counters["slowest_ms"] = sorted[0];
    state.counters["slowest_at_frame"] =
        double(std::max_element(least.begin(), least.end()) - least.begin());
    state.counters["menu_activation_ms"] = least[activation];
    state.counters["second_ms"] = sorted.size() > 1 ? sorted[1] : 0;
    state.counters["over_2ms"] =
        double(std::count_if(least.begin(), least.end(), [](double f) { return f > 2; }));
    state.counters["total_ms"] = std::accumulate(least.begin(), least.end(), 0.0);
    state.counters["slowest_seen_ms"] = slowestSeen; // with whatever else ran on the machine
}
BENCHMARK(BM_StartFromSplashToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
