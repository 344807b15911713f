#pragma once
// The vertex stage of models made from data: each vertex follows up to four bones of the
// instance's posed skeleton. Uniforms: uViewProjection, uModel, uBones[kMaxBones], uTint. It
// hands the fragment stage the same vWorld, vNormal and vColor as the plain model pieces, so
// both share one lighting (LitShading); kDepthFragment makes it a depth-only pass for shadows.
namespace render::models::shaders {

extern const char* const kSkinnedVertex;
extern const char* const kDepthFragment;

} // namespace render::models::shaders
