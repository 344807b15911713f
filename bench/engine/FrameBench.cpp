// Per-frame cost of the core loop: many behaviours with an empty update, and many routines
// waiting on time with none due.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Idle : public Behaviour {
public:
    void update() override {}
};

class Sleeper : public Behaviour {
public:
    // The wait is far longer than the simulated time of a run, so the routine stays pending.
    Routine sleep() { co_await wait(1e9); }
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    World world;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        world.create("idle").add<Idle>();
    // One untimed step keeps first-frame work out of the figure.
    world.step(1.0 / 60);
    for (auto _ : state)
        world.step(1.0 / 60);
    // The inverted rate is time divided by behaviours times iterations: 10000 behaviours over 100
    // iterations in 0.01 s give 10 ns each.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    World world;
    SceneObject& o = world.create("sleepers");
    auto& s = o.add<Sleeper>();
    for (int i = 0; i < state.range(0); ++i)
        s.startRoutine(s.sleep());
    // As above, the first frame is run before timing begins.
    world.step(1.0 / 60);
    for (auto _ : state)
        world.step(1.0 / 60);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(10000);

} // namespace
