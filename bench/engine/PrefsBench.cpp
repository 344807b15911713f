// Costs of the preferences store on a real file: a read of a stored key (per frame, many times),
// a flush with nothing changed (every frame, by each wallet), a flush of one changed key, and the
// end of a frame that changed keys: what the main thread spends handing them to the writer, and
// how long until they are durable.
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store in a directory of its own, removed afterwards, filled like a played-for-a-while game.
class BenchStore {
public:
    BenchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hunt-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        store = engine::PreferenceStore::open(dir_ / "prefs.sqlite");
        if (!store) std::abort();
        for (int i = 0; i < 60; ++i)
            store->setInt("ML" + std::to_string(i), 1);
        store->setInt("HightScore", 1500);
        store->setString("SoundOn", "True");
        store->flush();
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<engine::PreferenceStore> store;

private:
    std::filesystem::path dir_;
};

void BM_PrefsReadExistingKey(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->getInt("HightScore"));
}
BENCHMARK(BM_PrefsReadExistingKey);

void BM_PrefsFlushNothingChanged(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->flush());
}
BENCHMARK(BM_PrefsFlushNothingChanged);

void BM_PrefsFlushOneChangedKey(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) {
        bench.store->setInt("HightScore", ++coins);
        benchmark::DoNotOptimize(bench.store->flush());
    }
}
BENCHMARK(BM_PrefsFlushOneChangedKey)->Unit(benchmark::kMicrosecond);

// What a frame of play changes: the coins, a level unlock and the level chosen.
void changeAFrame(engine::PreferenceStore& store, std::int32_t coins) {
    store.setInt("HightScore", coins);
    store.setInt("ML" + std::to_string(coins % 60), 1);
    store.setString("Level", std::to_string(coins % 60));
}

// A frame that changed three keys (coins, a level unlock, the level chosen): the main thread's
// part. The writer commits meanwhile, merging what frames hand over while it writes.
void BM_PrefsChangedFrameMainThread(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) {
        changeAFrame(*bench.store, ++coins);
        bench.store->flushInBackground();
    }
    bench.store->flush();
}
BENCHMARK(BM_PrefsChangedFrameMainThread)->Unit(benchmark::kMicrosecond);

// From the end of that frame until its keys are committed (WAL, synchronous FULL).
void BM_PrefsChangedFrameUntilDurable(benchmark::State& state) {
    BenchStore bench;
    std::int32_t coins = 0;
    for (auto _ : state) {
        changeAFrame(*bench.store, ++coins);
        bench.store->flushInBackground();
        benchmark::DoNotOptimize(bench.store->flush()); // waits for that commit, writes nothing
    }
}
BENCHMARK(BM_PrefsChangedFrameUntilDurable)->Unit(benchmark::kMicrosecond);

} // namespace
