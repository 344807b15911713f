#pragma once
// A world for tests: fresh data directory, fixed 1/60 s steps, scenes read from the source
// tree's data/ folder, and helpers to load scenes and run the world.
#include "engine/core/World.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace testing_support {

class TestWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;

    TestWorld();

    engine::World& world() { return world_; }
    engine::World* operator->() { return &world_; }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }
    // The source tree: $HUNT_SOURCE_DIR, which CTest sets, else the tree the tests were built
    // from, so a suite started by hand from any folder finds the data.
    static std::filesystem::path sourceDir();

    // Loads a scene in place of the current one, from a file (a relative path starts at the
    // source tree) or from JSON text. Bad data throws engine::SceneError.
    const engine::SceneInfo& loadScene(const std::filesystem::path& file);
    const engine::SceneInfo& loadSceneJson(std::string_view json, std::string name = "Test");

    void step(int frames = 1);
    // Steps frames until `seconds` of real time have passed.
    void runFor(double seconds);
    // Steps until the condition holds (checked after each frame); false on timeout.
    bool runUntil(const std::function<bool()>& condition, double timeoutSeconds);

private:
    TempDir dataDir_; // declared first, so it outlives the world
    engine::World world_;
};

} // namespace testing_support
