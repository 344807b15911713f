#pragma once
// GLSL of the models pass: lit, shadowed, fogged, instanced model pieces (see LitShading). The
// terrain's meshes are placed by the same code.
#include <string>

namespace render::shaders {

// Attributes aPosition, aNormal, per instance aModel; `vec3 placeVertex(out vec3 unitNormal)`.
extern const char* const kPlaceVertex;
// Hands the fragment stage vLit, vSunlit, vShadow and vAlpha; models made from data do too.
extern const char* const kModelFragmentBody;

std::string modelVertex();

} // namespace render::shaders
