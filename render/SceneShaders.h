#pragma once
// GLSL of the models pass: lit, shadowed, fogged, instanced model pieces (see LitShading). The
// terrain's meshes go through the same vertex shader.
namespace render::shaders {

extern const char* const kModelVertex;
extern const char* const kModelFragmentBody;

} // namespace render::shaders
