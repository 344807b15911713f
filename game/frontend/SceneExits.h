#pragma once
// Ways out of the front-end scenes. A destination that is not in the scene list or has no file
// yet is reported and the game stays where it is, rather than failing the load mid-transition.
#include "engine/core/World.h"
#include "engine/scene/SceneLoad.h"

#include <memory>
#include <string_view>

namespace game::sceneexits {

// Whether the scene can be loaded; logs the reason as an error when it cannot.
bool present(engine::World& world, std::string_view name);
bool present(engine::World& world, int buildIndex);

// Begins loading the scene in the background in place of the current one (held back when
// `allowActivation` is false); null when it is not present.
std::shared_ptr<engine::SceneLoad> load(engine::World& world, std::string_view name,
                                        bool allowActivation = true);
std::shared_ptr<engine::SceneLoad> load(engine::World& world, int buildIndex,
                                        bool allowActivation = true);

} // namespace game::sceneexits
