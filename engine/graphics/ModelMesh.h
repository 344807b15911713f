#pragma once
// The meshed surface of a model: indexed triangles (counter-clockwise seen from outside, in the
// engine's left-handed axes) with smooth normals, colours and up to four bone weights each.
// `lods` holds the same surface from finest to coarsest, for models seen from afar.
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    std::array<std::uint8_t, 4> color;   // RGBA
    std::array<std::uint8_t, 4> bones;   // indices into the skeleton
    std::array<std::uint8_t, 4> weights; // sum to 255
};

struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
    std::size_t triangleCount() const { return indices.size() / 3; }
};

struct MeshedModel {
    std::vector<ModelMesh> lods;
    Vec3 boundsMin{0}, boundsMax{0};
};

} // namespace engine
