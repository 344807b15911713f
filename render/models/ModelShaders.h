#pragma once
// The vertex stage of models made from data. A posed model follows up to four bones of its
// skeleton per vertex (uniforms uBones[kMaxBones], each from model space to the world, and
// uTint); a model at rest (uStill) needs no bones, so many copies of it are drawn at once, each
// placed and tinted by its instance attributes. Lit at the vertices (see LitShading), it hands the
// fragment stage what the plain model pieces do, so both share one fragment shader; with the shadow
// map's kDepthFragment it draws casters.
#include <cstddef>

namespace render::models::shaders {

// Instance attributes of a still model: its placement (four columns from here) and its tint.
inline constexpr unsigned kPlacementLocation = 5, kPlacedTintLocation = 9;

// The size of the bone palette uBones.
inline constexpr std::size_t kMaxBones = 40;

// Follows LitShading's vertex prelude (litVertex).
extern const char* const kSkinnedVertexBody;

} // namespace render::models::shaders
