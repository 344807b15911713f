#pragma once
// Decorative trees, bushes and rocks scattered over the ground when the scene is first drawn,
// from a seed, so the same scene always grows the same way. They have no colliders: the trees
// that block animals and bullets stay in the scene as objects of their own. Plants keep off
// slopes steeper than their kind allows and thin out towards the centre of each glade.
#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/graphics/Model.h"

#include <string>
#include <vector>

namespace engine {

struct PlantKind {
    // "model:NAME" draws that model made from data; empty draws `parts` (primitives, foot at the
    // origin, at scale 1).
    std::string model;
    std::vector<ModelPart> parts;
    float density = 0;       // plants per hectare on open, level ground
    Vec2 scale{0.8f, 1.2f};  // the smallest and largest scale
    float hueJitter = 0.08f; // each plant's colour varies by up to this share
    float maxLean = 4;       // degrees off the vertical
    float maxSlope = 25;     // degrees: none grows on steeper ground
};

template <>
struct IsRecord<PlantKind> : std::true_type {};

// A clearing: no plants within `radius` * `bare` of the centre, thinning in to that from the
// rim; beyond the rim the ground is untouched.
struct Glade {
    Vec2 centre{0}; // x and z in world space
    float radius = 20;
    float bare = 0.6f;
};

template <>
struct IsRecord<Glade> : std::true_type {};

class Vegetation : public Component {
public:
    int seed = 1;
    Vec2 areaMin{-100}; // x and z of the area's corners, in world space
    Vec2 areaMax{100};
    std::vector<PlantKind> kinds;
    std::vector<Glade> glades;

    // 0 on bare ground in a glade .. 1 outside every glade.
    float openness(Vec2 xz) const;
};

} // namespace engine
