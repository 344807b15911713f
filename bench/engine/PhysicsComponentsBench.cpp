// Ray casts and steps through the physics components: a hunting field of 500 box colliders on
// scene objects over 200 x 200 m, on a ground collider. Goal: under 2 µs per ray when nothing
// moved (release build); the figures with a moved object show the cost of a full sync.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::Vec3;

class ColliderField {
public:
    // nested: the boxes hang under ten "Area" objects, as scene data groups them.
    explicit ColliderField(bool nested) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-100.0f, 100.0f);
        std::uniform_real_distribution<float> size(0.6f, 4.0f);
        std::uniform_real_distribution<float> turn(0.0f, 360.0f);
        world.create("Ground").add<engine::GroundCollider>();
        std::vector<engine::SceneObject*> areas;
        for (int i = 0; i < 10 && nested; ++i)
            areas.push_back(&world.create("Area"));
        for (int i = 0; i < 500; ++i) {
            engine::SceneObject* parent = nested ? areas[i % areas.size()] : nullptr;
            engine::SceneObject& rock = world.create("Rock", parent);
            const Vec3 extent{size(random), size(random), size(random)};
            rock.setPosition({across(random), extent.y / 2, across(random)});
            rock.setEuler({0, turn(random), 0});
            rock.setLayer(i % 4);
            rock.add<engine::BoxCollider>().size = extent;
        }
        mover = &world.create("Mover");
        mover->add<engine::BoxCollider>();
        mover->add<engine::RigidBody>().isKinematic = true;
        std::uniform_real_distribution<float> pitch(-0.05f, 0.0f);
        for (int i = 0; i < 1024; ++i) {
            const float yaw = glm::radians(turn(random));
            rays.push_back({{across(random), 1.7f, across(random)},
                            {std::cos(yaw), pitch(random), std::sin(yaw)}});
        }
        world.step(1.0 / 60.0);
    }

    engine::World world;
    engine::Physics& physics = world.system<engine::Physics>();
    engine::SceneObject* mover = nullptr;
    std::vector<std::pair<Vec3, Vec3>> rays;
};

void castRays(benchmark::State& state, bool nested, bool moveEachRay) {
    ColliderField field(nested);
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& [origin, direction] = field.rays[next++ % field.rays.size()];
        if (moveEachRay) field.mover->setPosition({float(next % 100), 0.5f, -150});
        const auto hit = field.physics.raycast(origin, direction);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit %"] = 100.0 * hits / static_cast<double>(state.iterations());
}

void BM_ColliderRaycast500(benchmark::State& state) {
    castRays(state, false, false);
}
BENCHMARK(BM_ColliderRaycast500);

void BM_ColliderRaycast500Nested(benchmark::State& state) {
    castRays(state, true, false);
}
BENCHMARK(BM_ColliderRaycast500Nested);

// Something moved before every ray: each cast re-reads all 501 transforms.
void BM_ColliderRaycast500AfterAMove(benchmark::State& state) {
    castRays(state, false, true);
}
BENCHMARK(BM_ColliderRaycast500AfterAMove);

void BM_ColliderRaycast500NestedAfterAMove(benchmark::State& state) {
    castRays(state, true, true);
}
BENCHMARK(BM_ColliderRaycast500NestedAfterAMove);

// A frame's physics with one kinematic body walking among the 500 colliders.
void BM_PhysicsFrame500(benchmark::State& state) {
    ColliderField field(true);
    float x = 0;
    for (auto _ : state) {
        x = x > 90 ? -90 : x + 0.1f;
        field.mover->setPosition({x, 0.5f, 0});
        field.world.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_PhysicsFrame500);

} // namespace
