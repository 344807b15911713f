// A scene loaded over frames builds its navigation mesh while it loads, half a tile a frame, and
// ends with the mesh a load at once builds: same paths, same frames in every world.
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Scenes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

using testing_support::TestWorld;

// Moves its object as the scene wakes, as a level that places its rocks in awake would.
class WakeShifter : public Behaviour {
public:
    Vec3 shift{0};
    void awake() override { object().setPosition(object().position() + shift); }
};
const bool wakeShifterRegistered =
    reflect<WakeShifter>("WakeShifter").field("shift", &WakeShifter::shift).done();

// A bumpy 160 x 100 m field (3 x 2 tiles at half-metre cells) with box rocks; the last rock
// moves 15 m as it wakes when `shiftOnWake`.
std::filesystem::path plainRoot(const TestWorld& t, bool shiftOnWake) {
    Json heights = Json::array();
    for (int i = 0; i < 25; ++i)
        heights.push_back(0.3 * (i % 4) + 0.2 * (i % 3));
    Json objects = Json::array();
    objects.push_back(
        {{"name", "Ground"},
         {"components",
          {{{"class", "GroundCollider"},
            {"fields", {{"heights", heights}, {"resolution", 5}, {"size", {160, 100}}}}}}}});
    const int rocks[][2] = {{40, 50}, {80, 30}, {120, 60}, {60, 80}, {100, 20}};
    for (std::size_t i = 0; i < std::size(rocks); ++i) {
        Json components = {{{"class", "BoxCollider"}, {"fields", {{"size", {6, 6, 6}}}}}};
        if (shiftOnWake && i + 1 == std::size(rocks))
            components.push_back({{"class", "WakeShifter"}, {"fields", {{"shift", {0, 0, 15}}}}});
        objects.push_back({{"name", "Rock" + std::to_string(i)},
                           {"transform", {{"position", {rocks[i][0], 2, rocks[i][1]}}}},
                           {"components", components}});
    }
    objects.push_back(
        {{"name", "Navigation"},
         {"components", {{{"class", "NavMeshSurface"}, {"fields", {{"cellSize", 0.5}}}}}}});
    std::filesystem::path root = t.dataDir() / (shiftOnWake ? "shifted" : "plain");
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes.json") << R"({"scenes": ["Empty", "Plain"]})";
    std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
    std::ofstream(root / "scenes" / "Plain.json") << Json{{"objects", objects}}.dump();
    return root;
}

// Paths across tiles and around rocks, and one to a target off the mesh.
std::vector<NavPath> samplePaths(World& world) {
    const NavMesh* mesh = world.system<Navigation>().mesh();
    if (!mesh) return {};
    const Vec3 ends[][2] = {{{40, 0, 35}, {40, 0, 65}},
                            {{80, 0, 10}, {20, 0, 95}},
                            {{150, 0, 5}, {5, 0, 50}},
                            {{100, 0, 35}, {100, 0, 95}},
                            {{10, 0, 90}, {80, 0, 101}}};
    std::vector<NavPath> paths;
    for (const auto& [from, to] : ends)
        paths.push_back(mesh->computePath(from, to));
    return paths;
}

struct AsyncRun {
    std::vector<float> progress; // each frame until the scene is in place
    std::vector<NavPath> paths;
};

AsyncRun loadOverFrames(bool shiftOnWake) {
    TestWorld t;
    Scenes& scenes = t->system<Scenes>();
    scenes.setDataRoot(plainRoot(t, shiftOnWake));
    scenes.load("Empty");
    std::shared_ptr<SceneLoad> load = scenes.loadAsync("Plain");
    AsyncRun run;
    while (!load->isDone() && run.progress.size() < 100) {
        t.step();
        run.progress.push_back(load->progress());
    }
    t.step(); // the scene's first frame
    run.paths = samplePaths(t.world());
    return run;
}

std::vector<NavPath> loadAtOnce(bool shiftOnWake) {
    TestWorld t;
    Scenes& scenes = t->system<Scenes>();
    scenes.setDataRoot(plainRoot(t, shiftOnWake));
    scenes.load("Plain");
    t.step();
    return samplePaths(t.world());
}

void expectSamePaths(const std::vector<NavPath>& a, const std::vector<NavPath>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("path " + std::to_string(i));
        EXPECT_EQ(a[i].status, b[i].status);
        EXPECT_EQ(a[i].corners, b[i].corners);
    }
}

} // namespace

TEST(PreparedNavMesh, BuiltHalfATileAFrameWhileLoadingIdenticallyInTwoWorlds) {
    const AsyncRun first = loadOverFrames(false);
    const AsyncRun second = loadOverFrames(false);
    EXPECT_EQ(first.progress, second.progress);
    // Read, made, fields set (0.75), then a frame reading the scene's colliders and two per
    // tile of the 3 x 2 grid up to 0.9.
    std::vector<float> tiles;
    for (float p : first.progress)
        if (p > 0.75f && p <= 0.9f) tiles.push_back(p);
    ASSERT_EQ(tiles.size(), 13u);
    for (std::size_t i = 1; i < tiles.size(); ++i)
        EXPECT_GT(tiles[i], tiles[i - 1]) << "the loading bar climbs through the tiles";
    EXPECT_FLOAT_EQ(first.progress.back(), 1.0f);
    ASSERT_EQ(first.paths.size(), 5u);
    EXPECT_EQ(first.paths[0].status, NavPathStatus::Complete);
    EXPECT_GT(first.paths[0].corners.size(), 2u) << "goes around the rocks";
    EXPECT_EQ(first.paths[4].status, NavPathStatus::Partial);
    expectSamePaths(first.paths, second.paths);
}

TEST(PreparedNavMesh, PathsEqualThoseOfALoadAtOnceEvenWhenTheWakeMovesARock) {
    for (const bool shiftOnWake : {false, true}) {
        SCOPED_TRACE(shiftOnWake ? "a rock moves on wake" : "nothing moves");
        expectSamePaths(loadOverFrames(shiftOnWake).paths, loadAtOnce(shiftOnWake));
    }
    const std::vector<NavPath> still = loadAtOnce(false), shifted = loadAtOnce(true);
    EXPECT_NE(still[3].corners, shifted[3].corners) << "the moved rock is in the way elsewhere";
}

} // namespace engine
