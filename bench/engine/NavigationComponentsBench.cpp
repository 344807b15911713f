// Navigation through the components on a hunting map of 200 m x 200 m with 50 obstacle
// colliders: building the mesh through NavMeshSurface (goal under 300 ms) and 200 NavAgent
// components walking it, one whole frame of the world each (goal under 300 µs).
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::Vec3;

constexpr float kMapSize = 200.0f;

// A world filled with ground, obstacles and a navigation surface, the same for each benchmark run
// thanks to the fixed seed. The constructor does not build the mesh itself; buildThroughSurface
// calls build() on the surface for that.
class HuntingMap {
public:
    // terrain: rolling ground sampled every 2 m; else a ground plane cut to the map.
    explicit HuntingMap(bool terrain) {
        auto& ground = world.create("Ground").add<engine::GroundCollider>();
        if (terrain) {
            // 200 m at 2 m spacing needs 101 points a side. The loops below add one height per
            // point, row by row, so the list has resolution times resolution entries. Without
            // terrain the collider keeps its defaults.
            ground.resolution = int(kMapSize / 2) + 1;
            ground.size = {kMapSize, kMapSize};
            for (int row = 0; row < ground.resolution; ++row)
                for (int column = 0; column < ground.resolution; ++column)
                    ground.heights.push_back(2.0f * std::sin(column * 0.15f) *
                                             std::cos(row * 0.11f));
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(10.0f, kMapSize - 10.0f);
        std::uniform_real_distribution<float> size(1.0f, 8.0f);
        std::uniform_real_distribution<float> turn(0.0f, 360.0f);
        // Odd numbers become turned boxes and even ones capsules, 25 of each. The sizes drawn run
        // from 1 to 8, which a quarter turns into capsule radii of 0.25 to 2.
        for (int i = 0; i < 50; ++i) {
            engine::SceneObject& obstacle = world.create(i % 2 ? "Rock" : "Tree");
            obstacle.setPosition({place(random), 1.0f, place(random)});
            if (i % 2) {
                obstacle.setEuler({0, turn(random), 0});
                obstacle.add<engine::BoxCollider>().size = {size(random), 3, size(random)};
            } else {
                obstacle.add<engine::CapsuleCollider>().radius = size(random) / 4;
                obstacle.get<engine::CapsuleCollider>()->height = 6;
            }
        }
        surface = &world.create("Navigation").add<engine::NavMeshSurface>();
        surface->boundsMin = {0, 0, 0};
        surface->boundsMax = {kMapSize, 0, kMapSize};
    }

    engine::World world;
    // Points at a component that the world above holds, so it is valid only as long as this map
    // lives.
    engine::NavMeshSurface* surface = nullptr;
};

// The map is set up once, outside the timing, and the same surface is built anew in each
// iteration.
void buildThroughSurface(benchmark::State& state, bool terrain) {
    HuntingMap map(terrain);
    for (auto _ : state)
        if (!map.surface->build()) state.SkipWithError(map.surface->buildError().c_str());
    // The mesh may be null when the build failed; the counter then shows 0.
    state.counters["polygons"] = map.surface->mesh() ? map.surface->mesh()->polygonCount() : 0;
}

void BM_NavMeshSurfaceBuildFlat(benchmark::State& state) {
    buildThroughSurface(state, false);
}
BENCHMARK(BM_NavMeshSurfaceBuildFlat)->Unit(benchmark::kMillisecond);

void BM_NavMeshSurfaceBuildTerrain(benchmark::State& state) {
    buildThroughSurface(state, true);
}
BENCHMARK(BM_NavMeshSurfaceBuildTerrain)->Unit(benchmark::kMillisecond);

// One world frame with 200 agents walking; arrived agents get a far destination untimed.
void walkAgents(benchmark::State& state, bool terrain) {
    HuntingMap map(terrain);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(5.0f, kMapSize - 5.0f);
    auto anywhere = [&] { return Vec3(place(random), 0.0f, place(random)); };
    // Plain pointers to components held by the map's world, kept so that the loop below can
    // redirect agents without looking them up each frame.
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& deer = map.world.create("Deer");
        deer.setPosition(anywhere());
        auto& agent = deer.add<engine::NavAgent>();
        // At this speed an agent covers about 0.1 m per frame, so most frames have few arrivals to
        // handle.
        agent.speed = 6;
        agent.setDestination(anywhere());
        agents.push_back(&agent);
    }
    for (auto _ : state) {
        // This steps the whole world, so the figure includes the cost of the frame around the
        // agents, not just their walking.
        map.world.step(1.0 / 60.0);
        state.PauseTiming();
        // A remaining distance of exactly 0 is taken as having arrived. New destinations are set
        // while the timer is paused, which keeps those calls out of the figure.
        for (engine::NavAgent* agent : agents)
            if (agent->remainingDistance() == 0) agent->setDestination(anywhere());
        state.ResumeTiming();
    }
    state.counters["agents"] = double(agents.size());
}

void BM_NavAgentComponents200FrameFlat(benchmark::State& state) {
    walkAgents(state, false);
}
BENCHMARK(BM_NavAgentComponents200FrameFlat)->Unit(benchmark::kMicrosecond);

void BM_NavAgentComponents200FrameTerrain(benchmark::State& state) {
    walkAgents(state, true);
}
BENCHMARK(BM_NavAgentComponents200FrameTerrain)->Unit(benchmark::kMicrosecond);

} // namespace
