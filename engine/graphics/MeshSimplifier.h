#pragma once
// Fewer triangles for the same shape: edge collapses in order of least quadric error (each
// vertex keeps the sum of the planes of the faces around it), refusing collapses that would
// fold a face over or pinch the surface. A vertex that stays keeps its normal, colour and
// bone weights.
#include "engine/graphics/ModelMesh.h"

namespace engine {

// Stops at `targetTriangles` or when no collapse is safe. `kept`, when given, receives for each
// vertex of the result the index of the vertex of `mesh` it is; the simplifier reads only the
// positions of the vertices, so the rest of them may be worked out for those kept alone.
ModelMesh simplifyMesh(const ModelMesh& mesh, std::size_t targetTriangles,
                       std::vector<std::uint32_t>* kept = nullptr);

} // namespace engine
