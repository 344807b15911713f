#pragma once
// The vertex stage of models made from data. A posed model follows up to four bones of its
// skeleton per vertex (uniforms uModel, uBones[kMaxBones], uTint); a model at rest (uStill) needs
// no bones, so many copies of it are drawn at once, each placed and tinted by its instance
// attributes. It hands the fragment stage the same vWorld, vNormal and vColor as the plain model
// pieces, so both share one lighting (LitShading); with the shadow map's kDepthFragment it draws
// casters.
namespace render::models::shaders {

// Instance attributes of a still model: its placement (four columns from here) and its tint.
inline constexpr unsigned kPlacementLocation = 5, kPlacedTintLocation = 9;

extern const char* const kSkinnedVertex;

} // namespace render::models::shaders
