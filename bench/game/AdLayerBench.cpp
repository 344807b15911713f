// The ad layer's hot paths: the main-thread dispatcher (enqueue from one and from eight
// threads, a drain of 10,000 actions, an empty drain) and the analytics file's cost on the
// main thread per event.
#include "engine/core/Log.h"
#include "game/ads/ThreadDispatcher.h"
#include "sdk/core/AnalyticsSink.h"
#include "sdk/core/Reporting.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

using game::ThreadDispatcher;

namespace {

std::uint64_t counter = 0; // what the queued actions do: one add

constexpr int kBatch = 1000;

void BM_DispatcherEnqueue(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            ThreadDispatcher::Enqueue([] { ++counter; });
        state.PauseTiming();
        ThreadDispatcher::Drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DispatcherEnqueue);

// Eight producers at once, the main thread draining as a frame would meanwhile.
void BM_DispatcherEnqueueEightThreads(benchmark::State& state) {
    constexpr int kThreads = 8;
    constexpr int kEach = 100'000;
    for (auto _ : state) {
        std::atomic<int> done{0};
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t)
            producers.emplace_back([&] {
                for (int i = 0; i < kEach; ++i)
                    ThreadDispatcher::Enqueue([] { ++counter; });
                done.fetch_add(1);
            });
        while (done.load() < kThreads)
            ThreadDispatcher::Drain();
        for (auto& p : producers)
            p.join();
        ThreadDispatcher::Drain();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kEach);
}
BENCHMARK(BM_DispatcherEnqueueEightThreads)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DispatcherDrain10000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10'000; ++i)
            ThreadDispatcher::Enqueue([] { ++counter; });
        state.ResumeTiming();
        ThreadDispatcher::Drain();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_DispatcherDrain10000)->Unit(benchmark::kMicrosecond);

void BM_DispatcherEmptyDrain(benchmark::State& state) {
    ThreadDispatcher::Drain();
    for (auto _ : state)
        ThreadDispatcher::Drain();
}
BENCHMARK(BM_DispatcherEmptyDrain);

// 10,000 events a "frame": the main thread's part of writing them (the writer thread commits
// them at the frame's end, outside the timing).
void BM_AnalyticsSinkWrite10000(benchmark::State& state) {
    engine::log::setStderr(false);
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hunt-bench-" + std::to_string(getpid()));
    {
        engine::World world;
        auto& sink = world.system<sdk::AnalyticsSink>();
        sink.open(dir / "analytics.sqlite");
        const sdk::Params params = {{"ad_platform", "Admob"},
                                    {"ad_source", "Simple Admob"},
                                    {"ad_unit_name", "Interstitial(0)_ca-app-pub-0000/1111"},
                                    {"ad_format", "Admob_Interstitial"},
                                    {"value", 0.0125},
                                    {"currency", "USD"},
                                    {"ad_placement", "init"}};
        for (auto _ : state) {
            for (int i = 0; i < 10'000; ++i)
                sink.write("firebase", "ad_impression", params);
            state.PauseTiming();
            world.step(1.0 / 60);
            sink.flush();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * 10'000);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsSinkWrite10000)->Unit(benchmark::kMillisecond);

} // namespace
