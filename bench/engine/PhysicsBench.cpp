// Ray casts against a hunting field: 500 box colliders scattered over 200 × 200 m on a ground
// plane. The goal is under 2 µs per ray in a release build.
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <random>
#include <vector>

namespace {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

class HuntingField {
public:
    HuntingField() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-100.0f, 100.0f);
        std::uniform_real_distribution<float> size(0.3f, 2.0f);
        std::uniform_real_distribution<float> turn(0.0f, glm::two_pi<float>());
        world.addBody({.shape = engine::PlaneShape{}});
        for (int i = 0; i < 500; ++i) {
            const glm::vec3 half{size(random), size(random), size(random)};
            world.addBody({.shape = engine::BoxShape{half},
                           .layer = i % 4,
                           .user = static_cast<std::uint64_t>(i + 1),
                           .position = {across(random), half.y, across(random)},
                           .rotation = glm::angleAxis(turn(random), glm::vec3(0, 1, 0))});
        }
        // Shots from eye height, level or a little downward, in every direction.
        std::uniform_real_distribution<float> pitch(-0.05f, 0.0f);
        for (int i = 0; i < 1024; ++i) {
            const float yaw = turn(random);
            const float down = pitch(random);
            rays.push_back(
                {{across(random), 1.7f, across(random)}, {std::cos(yaw), down, std::sin(yaw)}});
        }
    }

    engine::PhysicsWorld world;
    std::vector<Ray> rays;
};

void runRays(benchmark::State& state, float maxDistance, std::uint32_t layerMask) {
    HuntingField field;
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = field.rays[next++ % field.rays.size()];
        const auto hit = field.world.raycast(ray.origin, ray.direction, maxDistance, layerMask);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit %"] = 100.0 * hits / static_cast<double>(state.iterations());
}

void BM_RaycastUnlimited(benchmark::State& state) {
    runRays(state, std::numeric_limits<float>::infinity(), engine::kAllLayers);
}
BENCHMARK(BM_RaycastUnlimited);

void BM_Raycast300m(benchmark::State& state) {
    runRays(state, 300.0f, engine::kAllLayers);
}
BENCHMARK(BM_Raycast300m);

// Rays that skip the ground and most boxes by layer travel the whole field.
void BM_RaycastOneLayer(benchmark::State& state) {
    runRays(state, std::numeric_limits<float>::infinity(), 1u << 1);
}
BENCHMARK(BM_RaycastOneLayer);

} // namespace
