/*
 * Loads models by name on first request and keeps them, so later requests share one immutable
 * description. A file may name a "base" model; resolved merges the chain of files into one JSON,
 * which is then parsed as if written in a single file. The library also offers its models through
 * Assets under the kind "model".
 */
#include "engine/graphics/ModelLibrary.h"

#include "engine/scene/Assets.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneError.h"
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
    // The callback holds this library's address, so it must not be called after the library is
    // destroyed.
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
    // A description enters the map only once it has parsed; after an exception the next request
    // reads the files again.
    auto model = std::make_shared<const ModelDescription>(
        parseModelDescription(resolved(name, 0), std::string(name), fileOf(name)));
    models_.emplace(std::string(name), model);
    return model;
}

} // namespace engine

namespace engine {

Json ModelLibrary::resolved(std::string_view name, int depth) {
    std::filesystem::path file = fileOf(name);
    Json json;
    try {
        json = readJsonFile(file);
    } catch (const SceneError& e) {
        throw FieldError(e.what());
    }
    // JSON that is not an object is returned as it is, and the parser then reports it.
    auto base = json.is_object() ? json.find("base") : json.end();
    if (base == json.end()) return json;
    if (!base->is_string() || !plainName(base->get<std::string>()))
        throw FieldError(file.string() + ": base: expected the name of a model, got " +
                         base->dump());
    // The requested model is depth 0, so a chain may hold five files. The limit also ends a loop,
    // such as a model that is its own base.
    if (depth >= 4)
        throw FieldError(file.string() + ": base: models built on one another too deep");
    Json merged;
    try {
        merged = resolved(base->get<std::string>(), depth + 1);
    } catch (const FieldError& e) {
        throw FieldError(file.string() + ": base: " + e.what());
    }
    // Bones and parts are appended after those of the base, so new bones can name base bones as
    // parents. Any other member replaces the base's whole value: a "gait" with only "walkSpeed"
    // drops the base's "runSpeed" and "stride".
    for (auto& [key, value] : json.items()) {
        if (key == "base") continue;
        bool adds = (key == "bones" || key == "parts") && value.is_array() &&
                    merged.contains(key) && merged[key].is_array();
        if (!adds) {
            merged[key] = value;
            continue;
        }
        for (const Json& item : value)
            merged[key].push_back(item);
    }
    return merged;
}

} // namespace engine
