#pragma once
// The model descriptions of a world, served to scene data as the asset kind "model"
// ("model:Deer" is data/models/Deer.json under the game's data root). Each file is read once;
// a missing or bad file fails the load of the scene that names it, with the file and the field.
// A description may start from another: {"base": "Deer", "scale": 1.15, "bones": [...],
// "parts": [...]} adds its bones and parts to the base's and replaces its other members.
#include "engine/core/World.h"
#include "engine/graphics/ModelDescription.h"

#include <map>
#include <memory>

namespace engine {

using ModelHandle = std::shared_ptr<const ModelDescription>;

class ModelLibrary : public WorldSystem {
public:
    explicit ModelLibrary(World& world);

    // Throws FieldError naming the file and the field when the description cannot be read.
    ModelHandle find(std::string_view name);
    std::filesystem::path fileOf(std::string_view name) const;

private:
    Json resolved(std::string_view name, int depth);

    World& world_;
    std::map<std::string, ModelHandle, std::less<>> models_;
};

} // namespace engine
