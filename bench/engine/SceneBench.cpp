// Scene data: loading a scene of 1,000 objects with three components each (the goal is under
// 20 ms), and headless frames of that scene with empty behaviours.
#include "engine/core/Reflection.h"
#include "engine/scene/Scenes.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class BenchMover : public Behaviour {
public:
    float speed = 0;
    Vec3 heading{0};
    void update() override {}
};

class BenchHealth : public Behaviour {
public:
    int hitPoints = 0;
    std::vector<int> stages;
    void update() override {}
};

class BenchLink : public Behaviour {
public:
    std::string label;
    Ref<SceneObject> partner;
    void update() override {}
};

// Runs during static initialisation, so the three classes are registered before a benchmark loads
// a scene. The names given here must match the "class" and "fields" strings in thousandObjects().
// The && chain stops at the first done() that yields false, leaving the later classes
// unregistered.
const bool registered = reflect<BenchMover>("BenchMover")
                            .field("speed", &BenchMover::speed)
                            .field("heading", &BenchMover::heading)
                            .done() &&
                        reflect<BenchHealth>("BenchHealth")
                            .field("hitPoints", &BenchHealth::hitPoints)
                            .field("stages", &BenchHealth::stages)
                            .done() &&
                        reflect<BenchLink>("BenchLink")
                            .field("label", &BenchLink::label)
                            .field("partner", &BenchLink::partner)
                            .done();

// 1,000 objects with the three components each (10 groups of 100 under a plain parent), their
// fields set, and a reference to another object by path.
std::string thousandObjects() {
    Json groups = Json::array();
    for (int g = 0; g < 10; ++g) {
        Json children = Json::array();
        for (int i = 0; i < 100; ++i) {
            // Both indices wrap, so each path names an object that exists: group 0, animal 0
            // points to Group1/Animal1, and group 9, animal 99 points back to Group0/Animal0. For
            // groups 0 to 8 the target stands later in the text than the object referring to it.
            std::string partner =
                "Group" + std::to_string((g + 1) % 10) + "/Animal" + std::to_string((i + 1) % 100);
            children.push_back(
                {{"name", "Animal" + std::to_string(i)},
                 {"tag", "Enemy"},
                 {"transform", {{"position", {i, 0, g}}, {"rotation", {0, i * 3, 0}}}},
                 {"components",
                  {{{"class", "BenchMover"}, {"fields", {{"speed", 3.5}, {"heading", {0, 0, 1}}}}},
                   {{"class", "BenchHealth"},
                    {"fields", {{"hitPoints", 100}, {"stages", {75, 50, 25}}}}},
                   {{"class", "BenchLink"},
                    {"fields", {{"label", "deer"}, {"partner", partner}}}}}}});
        }
        groups.push_back({{"name", "Group" + std::to_string(g)}, {"children", children}});
    }
    // Serialised to text so that the timed loadJson() call starts from a string, as with a scene
    // file's contents.
    return Json{{"objects", groups}}.dump();
}

// Times loadJson() alone: each iteration gets a fresh world, built and torn down while the clock
// is paused.
void BM_LoadSceneOfAThousandObjects(benchmark::State& state) {
    const std::string text = thousandObjects();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        Scenes& scenes = world->system<Scenes>();
        state.ResumeTiming();
        scenes.loadJson(text, "Bench");
        state.PauseTiming();
        // Destroyed explicitly while paused; left to the end of the scope, the teardown would run
        // after ResumeTiming() and count as loading.
        world.reset();
        state.ResumeTiming();
    }
    // Leaves out the ten group parents, which make 1,010 objects in all.
    state.counters["objects"] = 1000;
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LoadSceneOfAThousandObjects)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameOfAThousandObjects(benchmark::State& state) {
    World world;
    world.system<Scenes>().loadJson(thousandObjects(), "Bench");
    // One step before the loop keeps first-frame work out of the measured frames.
    world.step(1.0 / 60);
    for (auto _ : state)
        world.step(1.0 / 60);
    // kIsRate divides the count by the measured time: 500 frames in 0.25 s report 2,000.
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameOfAThousandObjects)->Unit(benchmark::kMicrosecond);

} // namespace
