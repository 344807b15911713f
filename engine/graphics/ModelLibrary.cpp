#include "engine/graphics/ModelLibrary.h"

#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"

#include <algorithm>

namespace engine {

namespace {
const bool modelAssets = Assets::registerKind("model", [](World& w) { w.system<ModelLibrary>(); });

// A name is a file name in data/models, never a path that could leave it.
bool plainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
} // namespace

ModelLibrary::ModelLibrary(World& world) : world_(world) {
    world.system<Assets>().provide("model", typeid(ModelDescription), [this](std::string_view n) {
        return std::shared_ptr<const void>(find(n));
    });
}

std::filesystem::path ModelLibrary::fileOf(std::string_view name) const {
    return world_.system<Scenes>().dataRoot() / "models" / (std::string(name) + ".json");
}

ModelHandle ModelLibrary::find(std::string_view name) {
    auto it = models_.find(name);
    if (it != models_.end()) return it->second;
    if (!plainName(name))
        throw FieldError("'" + std::string(name) +
                         "' is not a model name (letters, digits, '_' and '-' only)");
    auto model = std::make_shared<const ModelDescription>(
        readModelDescription(fileOf(name), std::string(name)));
    models_.emplace(std::string(name), model);
    return model;
}

} // namespace engine
