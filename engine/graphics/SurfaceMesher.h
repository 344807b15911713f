#pragma once
// Turns a model's distance field into triangles by dual contouring on a regular grid (one vertex
// per cell the surface crosses, pulled onto the surface along the field's gradient; one quad per
// grid edge it crosses). Blocks of the grid far from the surface, and the eighths of a block far
// from it, are skipped whole, and each block only evaluates the parts near it, so a model meshes
// in milliseconds.
#include "engine/graphics/ModelMesh.h"
#include "engine/graphics/ModelSurface.h"

namespace engine {

// `cellSize` in metres; colours, normals and bone weights come from the surface.
ModelMesh meshSurface(const ModelSurface& surface, float cellSize);

// The grid spacing for a model: the description's own, else about 90 cells along its longest
// side, never finer than 3 mm.
float cellSizeFor(const ModelDescription& description, const ModelSurface& surface);

} // namespace engine
