#pragma once
// Where a Vegetation component's plants grow: on a jittered grid per kind (one candidate per
// cell of the kind's density), kept where there is ground no steeper than the kind allows, and
// kept less often the nearer the centre of a glade. Each plant gets its own turn, lean, size and
// shade. The same component and ground always give the same plants.
#include "engine/graphics/Vegetation.h"
#include "render/terrain/GroundSurface.h"

#include <vector>

namespace render {

struct Plant {
    std::size_t kind = 0;      // index into Vegetation::kinds
    engine::Mat4 transform{1}; // the kind's model to world: turned, leaning, scaled
    engine::Vec3 position{0};  // the foot, on the ground
    float scale = 1;
    float shade = 0;  // -1..1: darker .. lighter
    float warmth = 0; // -1..1: bluer .. yellower
};

std::vector<Plant> scatterPlants(const engine::Vegetation& vegetation, const GroundSurface& ground);

// A part's colour as this plant wears it, varied by up to the kind's hue jitter.
engine::Color plantColor(engine::Color color, const Plant& plant, float hueJitter);

} // namespace render
