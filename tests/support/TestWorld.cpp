/*
 * Runs an engine world for tests in fixed steps of kStep, so a test's timing follows the world's
 * clock and not the machine's speed. The constructor sets the data root before a scene can be
 * loaded, and relative scene paths resolve against the same source tree.
 */
#include "tests/support/TestWorld.h"

#include "engine/scene/Scenes.h"

#include <cstdlib>
#include <string>

namespace testing_support {

TestWorld::TestWorld() {
    world_.system<engine::Scenes>().setDataRoot(sourceDir() / "data");
}

std::filesystem::path TestWorld::sourceDir() {
    const char* dir = std::getenv("HUNT_SOURCE_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(HUNT_SOURCE_TREE);
}

const engine::SceneInfo& TestWorld::loadScene(const std::filesystem::path& file) {
    return world_.system<engine::Scenes>().loadFile(file.is_absolute() ? file : sourceDir() / file);
}

const engine::SceneInfo& TestWorld::loadSceneJson(std::string_view json, std::string name) {
    return world_.system<engine::Scenes>().loadJson(json, std::move(name));
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.step(kStep);
}

void TestWorld::runFor(double seconds) {
    // The epsilon absorbs rounding in the summed steps, which could otherwise end just short of
    // the target and cost an extra frame.
    double end = world_.clock().real + seconds - engine::kClockEpsilon;
    while (world_.clock().real < end)
        world_.step(kStep);
}

// The condition is not tested before the first step, and a timeout of zero returns false without
// stepping.
bool TestWorld::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    double end = world_.clock().real + timeoutSeconds;
    while (world_.clock().real < end) {
        world_.step(kStep);
        if (condition()) return true;
    }
    return false;
}

} // namespace testing_support
