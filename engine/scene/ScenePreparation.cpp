#include "engine/scene/ScenePreparation.h"

#include <unordered_map>

namespace engine {
namespace {

// Filled while the program starts, read afterwards: no lock needed.
std::unordered_map<std::type_index, ScenePreparation>& preparationSteps() {
    static std::unordered_map<std::type_index, ScenePreparation> steps;
    return steps;
}

} // namespace

void ScenePreparation::add(std::type_index type, ScenePreparation preparation) {
    preparationSteps().insert_or_assign(type, std::move(preparation));
}

const ScenePreparation* ScenePreparation::find(std::type_index type) {
    auto it = preparationSteps().find(type);
    return it == preparationSteps().end() ? nullptr : &it->second;
}

} // namespace engine
