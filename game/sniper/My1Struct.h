#pragma once
// One sniper level of the director's table; the level number is its index there.
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace game {

struct My1Struct {
    std::string Name; // label in scene data only
    int AnimalCount = 0;
    std::vector<engine::Ref<engine::SceneObject>> Animals; // prey templates, picked uniformly
};

} // namespace game

template <>
struct engine::IsRecord<game::My1Struct> : std::true_type {};
