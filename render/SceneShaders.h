#pragma once
// GLSL of the 3D pass: the sky behind everything, and lit, fogged, instanced model pieces.
namespace render::shaders {

extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kModelVertex;
extern const char* const kModelFragment;

} // namespace render::shaders
