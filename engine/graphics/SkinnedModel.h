#pragma once
// A model made from data: `model` is "model:NAME", the description data/models/NAME.json (a
// skeleton of bones with soft primitives on them), read and checked when scene data sets the
// field. The renderer meshes it into one skinned surface and poses it from the nearest Animator
// on this object or above it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {

class SkinnedModel : public Component {
public:
    std::string model; // "model:NAME"
    Color tint{1, 1, 1, 1};
    float scale = 1;

    // NAME of "model:NAME"; empty when the field holds no such reference.
    std::string_view modelName() const;
};

} // namespace engine
