#pragma once
// The vertex stage of models made from data: each vertex follows up to four bones of the
// instance's posed skeleton. Uniforms: uViewProjection, uModel, uBones[kMaxBones], uTint. It
// hands the fragment stage the same vWorld, vNormal and vColor as the plain model pieces, so
// both share one lighting (LitShading); with the shadow map's kDepthFragment it draws casters.
namespace render::models::shaders {

extern const char* const kSkinnedVertex;

} // namespace render::models::shaders
