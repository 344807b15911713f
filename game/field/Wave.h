#pragma once
// One wave of a field hunt's table: `count` copies of `enemy`, `rate` a second.
#include "engine/core/Reflection.h"

#include <cstdint>
#include <string>

namespace game {

enum class SpawnState : std::int32_t { SPAWNING = 0, WAITING = 1, COUNTING = 2 };

struct Wave {
    std::string name;
    engine::Ref<engine::SceneObject> enemy; // template
    int count = 0;
    float rate = 1;
};

} // namespace game

template <>
struct engine::IsRecord<game::Wave> : std::true_type {};
