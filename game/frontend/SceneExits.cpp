/*
 * Resolves a scene by name or by build index and starts its load only after the list entry and its
 * file have both been found. Each load overload asks the matching present first, and both of those
 * share reachable for the checks and the log messages. Callers must handle a null result.
 */
#include "game/frontend/SceneExits.h"

#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"

#include <string>

namespace game::sceneexits {
namespace {

bool reachable(const engine::SceneEntry* entry, const std::string& asked) {
    if (!entry) {
        engine::log::game::error("no scene " + asked + " in the scene list: staying here");
        return false;
    }
    // With an error code, exists reports a file system failure as false instead of throwing, so an
    // unreadable path is treated like a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(entry->file, ec)) {
        engine::log::game::error("scene '" + entry->name + "' (build index " +
                                 std::to_string(entry->buildIndex) +
                                 ") has no file yet: staying here");
        return false;
    }
    return true;
}

const engine::SceneList* sceneList(engine::World& world) {
    // A SceneError raised while fetching the list is logged and becomes null, which both present
    // overloads answer with false.
    try {
        return &world.system<engine::Scenes>().list();
    } catch (const engine::SceneError& e) {
        engine::log::game::error(e.what());
        return nullptr;
    }
}

} // namespace

bool present(engine::World& world, std::string_view name) {
    const engine::SceneList* list = sceneList(world);
    // The name is quoted to fit the shared message: "no scene 'Jungle' in the scene list", against
    // "no scene at build index 3 in the scene list".
    std::string asked(1, '\'');
    asked.append(name).push_back('\'');
    return list && reachable(list->find(name), asked);
}

bool present(engine::World& world, int buildIndex) {
    const engine::SceneList* list = sceneList(world);
    return list && reachable(list->at(buildIndex), "at build index " + std::to_string(buildIndex));
}

std::shared_ptr<engine::SceneLoad> load(engine::World& world, std::string_view name,
                                        bool allowActivation) {
    if (!present(world, name)) return nullptr;
    return world.system<engine::Scenes>().loadAsync(name, allowActivation);
}

std::shared_ptr<engine::SceneLoad> load(engine::World& world, int buildIndex,
                                        bool allowActivation) {
    if (!present(world, buildIndex)) return nullptr;
    return world.system<engine::Scenes>().loadAsync(buildIndex, allowActivation);
}

} // namespace game::sceneexits
