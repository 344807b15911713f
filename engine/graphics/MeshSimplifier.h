#pragma once
// Fewer triangles for the same shape: edge collapses in order of least quadric error (each
// vertex keeps the sum of the planes of the faces around it), refusing collapses that would
// fold a face over or pinch the surface. A vertex that stays keeps its normal, colour and
// bone weights.
#include "engine/graphics/ModelMesh.h"

namespace engine {

// Stops at `targetTriangles` or when no collapse is safe.
ModelMesh simplifyMesh(const ModelMesh& mesh, std::size_t targetTriangles);

} // namespace engine
