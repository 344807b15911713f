#pragma once
// Turns a model's distance field into triangles by dual contouring on a regular grid (one vertex
// per cell the surface crosses, pulled onto the surface along the field's gradient; one quad per
// grid edge it crosses). Blocks of the grid far from the surface, and the eighths of a block far
// from it, are skipped whole, and each block only evaluates the parts near it, so a model meshes
// in milliseconds.
#include "engine/graphics/ModelMesh.h"
#include "engine/graphics/ModelSurface.h"

#include <cstdint>
#include <vector>

namespace engine {

// The surface's triangles with their vertices only placed: each is finished (normal, colour,
// bone weights) on demand, so that those the simplifier takes away at once never need to be.
class SurfaceContour {
public:
    // `cellSize` in metres.
    SurfaceContour(const ModelSurface& surface, float cellSize);

    // Positions and triangles; the rest of each vertex is zero until finished.
    const ModelMesh& mesh() const { return mesh_; }
    // Gives every vertex of `mesh` its normal, colour and bone weights. Vertex v is mesh()'s
    // vertex kept[v] (as simplifyMesh reports it), or its vertex v when `kept` is null.
    void finish(ModelMesh& mesh, const std::vector<std::uint32_t>* kept = nullptr) const;

private:
    void finishVertex(ModelVertex& vertex, std::size_t index) const;

    const ModelSurface& surface_;
    float cellSize_;
    ModelMesh mesh_;
    std::vector<std::vector<int>> blockParts_; // the parts near each block of the grid
    std::vector<std::uint32_t> vertexBlocks_;  // the block each vertex was placed in
};

// Every vertex finished; colours, normals and bone weights come from the surface.
ModelMesh meshSurface(const ModelSurface& surface, float cellSize);

// The grid spacing for a model: the description's own, else about 90 cells along its longest
// side, never finer than 3 mm.
float cellSizeFor(const ModelDescription& description, const ModelSurface& surface);

} // namespace engine
