// Navigation costs on a hunting map: building a 200 m x 200 m mesh with 50 obstacles, and
// 200 agents walking it each frame.
#include "engine/navigation/NavAgentMotion.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace engine;

constexpr float kMapSize = 200.0f;
constexpr int kObstacles = 50;
constexpr int kAgents = 200;

// Rocks (turned boxes) and tree trunks scattered with a fixed seed, so runs compare.
std::vector<NavObstacle> scatteredObstacles() {
    std::mt19937 random(7);
    // Centres stay 10 m inside the edges, between 10 and 190, which leaves a border free for the
    // path ends in the path benchmark.
    std::uniform_real_distribution<float> place(10.0f, kMapSize - 10.0f);
    std::uniform_real_distribution<float> size(0.5f, 4.0f);
    std::uniform_real_distribution<float> turn(0.0f, 6.283f);
    std::vector<NavObstacle> obstacles;
    for (int i = 0; i < kObstacles; ++i) {
        const glm::vec3 at(place(random), 1.0f, place(random));
        // Even numbers give boxes and odd ones cylinders, 25 of each. Changing the order of the
        // random draws would change the whole layout, and with it the figures.
        if (i % 2 == 0)
            obstacles.push_back(NavObstacle::box(at,
                                                 glm::angleAxis(turn(random), glm::vec3(0, 1, 0)),
                                                 glm::vec3(size(random), 1.5f, size(random))));
        else
            obstacles.push_back(NavObstacle::cylinder(at, size(random) * 0.5f, 3.0f));
    }
    return obstacles;
}

// Gently rolling terrain sampled every 2 m.
NavGeometry rollingTerrain() {
    // One more point than there are cells: 200 m at 2 m spacing makes 100 cells and 101 points a
    // side, 10201 heights in all, stored row by row. They range between -2 and 2.
    const int points = static_cast<int>(kMapSize / 2.0f) + 1;
    std::vector<float> heights;
    for (int row = 0; row < points; ++row)
        for (int column = 0; column < points; ++column)
            heights.push_back(2.0f * std::sin(column * 0.15f) * std::cos(row * 0.11f));
    return NavGeometry::heightField({0, 0, 0}, 2.0f, points, points, heights);
}

NavGeometry flatMap() {
    return NavGeometry::flatGround({0, 0}, {kMapSize, kMapSize}, 0.0f);
}

// Builds the mesh for the benchmarks that only use one. The fixed seed gives it the same obstacles
// as buildBenchmark; a failed build throws, since there is no benchmark state here to report it
// to.
NavMesh buildMap(const NavGeometry& ground) {
    const std::vector<NavObstacle> obstacles = scatteredObstacles();
    NavMeshBuildResult built = NavMesh::build(NavMeshSettings{}, ground, obstacles);
    if (!built.mesh) throw std::runtime_error(built.error);
    return std::move(*built.mesh);
}

void buildBenchmark(benchmark::State& state, const NavGeometry& ground) {
    // Obstacles and ground are made before the loop, so the timing covers the mesh build alone.
    const std::vector<NavObstacle> obstacles = scatteredObstacles();
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult built = NavMesh::build(NavMeshSettings{}, ground, obstacles);
        if (!built.mesh) {
            // The error is reported through the state, and the return is needed because a
            // range-based benchmark loop has to be left by hand.
            state.SkipWithError(built.error.c_str());
            return;
        }
        // Each iteration builds from the same input, so the last count serves for the whole run.
        polygons = built.mesh->polygonCount();
        benchmark::DoNotOptimize(built);
    }
    state.counters["polygons"] = polygons;
}

void BM_NavMeshBuildFlat200m50Obstacles(benchmark::State& state) {
    buildBenchmark(state, flatMap());
}
BENCHMARK(BM_NavMeshBuildFlat200m50Obstacles)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildTerrain200m50Obstacles(benchmark::State& state) {
    buildBenchmark(state, rollingTerrain());
}
BENCHMARK(BM_NavMeshBuildTerrain200m50Obstacles)->Unit(benchmark::kMillisecond);

// One frame: every agent advances 1/60 s. Agents that arrive get a new far destination outside
// the timing, so the figure is the walking alone.
void agentsBenchmark(benchmark::State& state, const NavGeometry& ground) {
    const NavMesh mesh = buildMap(ground);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(5.0f, kMapSize - 5.0f);
    // Points lie at least 5 m inside the map. Their height is 0 on the terrain too, where the
    // ground itself goes up and down by as much as 2 m.
    auto anywhere = [&] { return glm::vec3(place(random), 0.0f, place(random)); };
    std::vector<NavAgentMotion> agents(kAgents);
    for (NavAgentMotion& agent : agents) {
        // At 6 m/s, a frame of 1/60 s moves an agent about 0.1 m, so a walk of 100 m lasts some
        // 1000 frames and few agents need a new destination in any one frame.
        agent.speed = 6.0f;
        agent.warp(mesh, anywhere());
        agent.setDestination(mesh, anywhere());
    }
    for (auto _ : state) {
        for (NavAgentMotion& agent : agents)
            agent.advance(mesh, 1.0f / 60.0f);
        state.PauseTiming();
        // Agents without a path are sent off again as well; otherwise one whose destination gave
        // no path would stand idle and make the figure look better.
        for (NavAgentMotion& agent : agents)
            if (agent.arrived() || !agent.hasPath()) agent.setDestination(mesh, anywhere());
        state.ResumeTiming();
    }
    state.counters["agents"] = kAgents;
}

void BM_NavAgents200FrameFlat(benchmark::State& state) {
    agentsBenchmark(state, flatMap());
}
BENCHMARK(BM_NavAgents200FrameFlat)->Unit(benchmark::kMicrosecond);

void BM_NavAgents200FrameTerrain(benchmark::State& state) {
    agentsBenchmark(state, rollingTerrain());
}
BENCHMARK(BM_NavAgents200FrameTerrain)->Unit(benchmark::kMicrosecond);

// One path across the map, corner to corner among the obstacles.
void BM_NavComputePathAcrossMap(benchmark::State& state) {
    const NavMesh mesh = buildMap(rollingTerrain());
    for (auto _ : state) {
        // The ends are 3 m in from the corners, nearer the edge than any obstacle reaches.
        NavPath path = mesh.computePath({3, 0, 3}, {kMapSize - 3, 0, kMapSize - 3});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_NavComputePathAcrossMap)->Unit(benchmark::kMicrosecond);

} // namespace
