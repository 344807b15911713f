// Headless frame cost of the vehicle hunt while driving: the car's ray-cast wheels, the chassis
// among the course's trees, rocks and gates, the chase camera, the referee, the director's
// countdown and the HUD.
#include "app/runner/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scenes.h"
#include "game/field/CourseLayout.h"
#include "game/field/CourseReferee.h"
#include "game/frontend/LockingManagementMountain.h"
#include "kits/vehicle/CarController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60;

// Where the rocks on the road lie, in order: z along the course, and their side of the centre
// line.
std::vector<Vec2> roadRocks(const game::CourseLayout& course) {
    std::vector<Vec2> out;
    for (const SceneObject* o : course.obstacles->children()) {
        const Vec3 p = o->position();
        const float side = p.x - course.roadX(p.z);
        if (std::abs(side) < course.roadWidth / 2) out.push_back({p.z, side});
    }
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    return out;
}

// Sideways from the road's centre that keeps clear of the next rock ahead (or alongside).
float clearLane(const std::vector<Vec2>& rocks, float z) {
    for (Vec2 rock : rocks)
        if (rock.x > z - 3) return rock.x < z + 30 ? rock.y - std::copysign(3.2f, rock.y) : 0;
    return 0;
}

// Full throttle, steering for a point on the road 15 m ahead, as a driver keeps to the road.
void drive(World& world, const game::CourseLayout& course, const std::vector<Vec2>& rocks,
           const SceneObject& car) {
    const Vec3 at = car.position();
    const float aheadZ = at.z + 15;
    const Vec3 target(course.roadX(aheadZ) + clearLane(rocks, at.z), at.y, aheadZ);
    const Vec3 toward = glm::normalize(target - at);
    const Vec3 forward = car.forward();
    const float off = std::atan2(forward.z * toward.x - forward.x * toward.z,
                                 forward.x * toward.x + forward.z * toward.z);
    Input& input = world.system<Input>();
    input.setAxis("Vertical", 1);
    input.setAxis("Horizontal", std::clamp(off * 2.0f, -1.0f, 1.0f));
    world.step(kStep);
}

void BM_JungleCarFrameWhileDriving(benchmark::State& state) {
    log::setStderr(false);
    game::LockingManagementMountain::LevelNumberM = int(state.range(0));
    World world;
    world.setPrefs(PreferenceStore::inMemory());
    world.system<AudioClips>();
    Scenes& scenes = world.system<Scenes>();
    scenes.setDataRoot(runner::defaultGameData());
    scenes.load("JungleCar");
    world.step(kStep); // lays out the course
    const auto& course = *world.findFirst<game::CourseLayout>();
    auto* car = world.findFirst<kits::CarController>();
    const std::vector<Vec2> rocks = roadRocks(course);
    for (int frame = 0; frame < 60; ++frame) // under way
        drive(world, course, rocks, car->object());

    double speeds = 0;
    for (auto _ : state) {
        drive(world, course, rocks, car->object());
        speeds += car->speed;
    }
    state.counters["mean_speed"] = speeds / double(state.iterations());
    state.counters["metres_along"] = car->object().position().z;
    state.counters["run_decided"] = !world.findFirst<game::CourseReferee>()->outcome.empty();
    state.counters["obstacles"] = double(world.findByPath("Course/Obstacles")->children().size());
    game::LockingManagementMountain::LevelNumberM = 0;
    log::setStderr(true);
}
// Level 1 and the busiest course, 28. Each run drives 14 s from the start, short of the finish.
BENCHMARK(BM_JungleCarFrameWhileDriving)
    ->Arg(1)
    ->Arg(28)
    ->Iterations(840)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

} // namespace
