#pragma once
// GLSL of the models pass: lit, shadowed, fogged, instanced model pieces (see LitShading).
namespace render::shaders {

extern const char* const kModelVertex;
extern const char* const kModelFragmentBody;

} // namespace render::shaders
