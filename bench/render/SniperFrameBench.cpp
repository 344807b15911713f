// Frame time of the sniper play scene at 1280 x 720 through the window's renderer. Run it under
// Xvfb with Mesa's software renderer for the figure that counts (goal: 60 frames per second):
//   xvfb-run -a -s "-screen 0 1920x1080x24" env LIBGL_ALWAYS_SOFTWARE=1
//   build/window-rel/bench_render
// "median_ms" is the median of the frames measured; "fps" is its inverse.
#include "app/controls/Shortcuts.h"
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/field/WaveSpawner.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/DeerGameManager.h"
#include "game/sniper/SniperControllerScrip.h"
#include "kits/shooter/FpsPlayer.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kStep = 1.0 / 60.0;

// The game's log lines would bury the figures.
const bool quiet = (engine::log::setStderr(false), true);

// The sniper level a second in, drawn off screen in a hidden window; `animals` replaces the
// level's count of its first kind of animal.
struct SceneView {
    explicit SceneView(int animals)
        : window(render::hiddenWindow(kWidth, kHeight)), target(kWidth, kHeight) {
        world.setPrefs(engine::PreferenceStore::inMemory());
        world.system<engine::AudioClips>();
        auto& scenes = world.system<engine::Scenes>();
        scenes.setDataRoot(runner::defaultGameData());
        scenes.load(game::DeerGameManager::kSniperScene);
        if (animals > 0)
            world.findFirst<game::DeerGameManager>()->AnimalsInfo.at(0).AnimalCount = animals;
        for (int i = 0; i < 60; ++i)
            world.step(kStep);
        renderer.track(world); // what the first frames prepare (the ground's colour) is ready
        target.bind();
    }
    // A wave hunt's scene with `animals` of mixed kinds spread over the ground ahead of the
    // player, two seconds in; the spawner is off so that the count holds.
    SceneView(const char* scene, int animals)
        : window(render::hiddenWindow(kWidth, kHeight)), target(kWidth, kHeight) {
        world.setPrefs(engine::PreferenceStore::inMemory());
        world.system<engine::AudioClips>();
        auto& scenes = world.system<engine::Scenes>();
        scenes.setDataRoot(runner::defaultGameData());
        scenes.load(scene);
        world.step(kStep);
        world.findFirst<game::WaveSpawner>()->setEnabled(false);
        auto* player = world.findFirst<kits::FpsPlayer>();
        const char* const kinds[] = {"FieldDeer",   "FieldStag", "FieldBoar",
                                     "FieldRaptor", "FieldWolf", "FieldDeer"};
        engine::Vec3 from = player->object().position(), ahead = player->object().forward();
        float heading = std::atan2(ahead.x, ahead.z);
        engine::Random& random = world.random();
        for (int i = 0; i < animals; ++i) {
            float angle = heading + random.range(-0.6f, 0.6f),
                  distance = random.range(10.0f, 60.0f);
            engine::Vec3 at{from.x + distance * std::sin(angle), 0,
                            from.z + distance * std::cos(angle)};
            world.instantiate(*scenes.findTemplate(kinds[i % std::size(kinds)]), at,
                              engine::fromEuler({0, random.range(0.0f, 360.0f), 0}));
        }
        for (int i = 0; i < 120; ++i) {
            player->hitPoints = 1e9f;
            world.step(kStep);
        }
        renderer.track(world); // what the first frames prepare (the ground's colour) is ready
        target.bind();
    }
    void draw() {
        renderer.draw(world, kWidth, kHeight, render::HelpMode::Hidden);
        glFinish();
    }

    engine::World world;
    render::Window window;
    render::RenderTarget target;
    render::Renderer renderer;
};

template <class... Args>
std::optional<SceneView> open(benchmark::State& state, Args... args) {
    std::string reason;
    if (!render::displayAvailable(&reason)) {
        state.SkipWithError(("no display (" + reason + "): run under xvfb-run -a").c_str());
        return std::nullopt;
    }
    return std::make_optional<SceneView>(args...);
}

void frameTimes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(3);
}

// Runs `frame` once per iteration and reports the median of the frame times.
template <class Frame>
void measure(benchmark::State& state, Frame frame) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (ms.empty()) return;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
    double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["fps"] = 1000.0 / median;
}

// One frame as the window plays it: the world steps, then the view and the UI are drawn.
void SniperFrame(benchmark::State& state) {
    auto view = open(state, 0);
    if (!view) return;
    measure(state, [&] {
        view->world.step(kStep);
        view->draw();
    });
}
BENCHMARK(SniperFrame)->Apply(frameTimes);

// The same with 50 animals walking in the level.
void SniperFrame50Animals(benchmark::State& state) {
    auto view = open(state, 50);
    if (!view) return;
    measure(state, [&] {
        view->world.step(kStep);
        view->draw();
    });
}
BENCHMARK(SniperFrame50Animals)->Apply(frameTimes);

// Drawing alone, the world standing still.
void SniperDrawOnly(benchmark::State& state) {
    auto view = open(state, 0);
    if (!view) return;
    measure(state, [&] { view->draw(); });
}
BENCHMARK(SniperDrawOnly)->Apply(frameTimes);

// Frames through the rifle's scope, zoomed all the way out: most of a sniper's play.
void SniperScopedFrame(benchmark::State& state) {
    auto view = open(state, 0);
    if (!view) return;
    if (!controls::trigger(view->world, controls::Action::ScopeIn)) {
        state.SkipWithError("no scope button to press");
        return;
    }
    for (int i = 0; i < 90; ++i)
        view->world.step(kStep);
    measure(state, [&] {
        view->world.step(kStep);
        view->draw();
    });
}
BENCHMARK(SniperScopedFrame)->Apply(frameTimes);

// Frames through the bullet camera: a shot at a live animal, measured while the bullet flies.
void SniperBulletFlightFrame(benchmark::State& state) {
    auto view = open(state, 0);
    if (!view) return;
    auto* rifle = view->world.findFirst<game::SniperControllerScrip>();
    auto shoot = [&] {
        for (game::DeerEnemyAI* a : view->world.findAll<game::DeerEnemyAI>())
            if (!a->Died) {
                rifle->AimAt(&a->object());
                break;
            }
        controls::trigger(view->world, controls::Action::Fire);
    };
    measure(state, [&] {
        if (!rifle->firingGun && !rifle->ReloadingGun) shoot();
        view->world.step(kStep);
        view->draw();
    });
}
BENCHMARK(SniperBulletFlightFrame)->Apply(frameTimes);

// A wave hunt's frame on foot with a full wave's worth of animals in view (the largest wave of
// the scenes has 8), player immortal: Jungle (0), Tropical (1) and the hunting grounds Desert (2),
// Ancient (3), Modern day (4) and Modern night (5).
void WaveHuntFrame(benchmark::State& state) {
    static const char* const kScenes[] = {"Jungle",  "Tropical",  "Desert",
                                          "Ancient", "ModernDay", "ModernNight"};
    const char* scene = kScenes[state.range(0)];
    auto view = open(state, scene, 12);
    if (!view) return;
    auto* player = view->world.findFirst<kits::FpsPlayer>();
    measure(state, [&] {
        player->hitPoints = 1e9f;
        view->world.step(kStep);
        view->draw();
    });
}
BENCHMARK(WaveHuntFrame)->ArgName("scene")->DenseRange(0, 5)->Apply(frameTimes);

} // namespace
