#pragma once
// The light every lit pass shares (models, terrain): the sun with its shadow, an ambient from
// the sky and the ground, and fog by distance into the horizon colour. A lit fragment shader is
// this prelude followed by its own body, which calls
//   vec3 shade(vec3 albedo, vec3 normal, vec3 world)   // lit, shadowed and fogged
//   float noise(vec2 p)                                 // value noise, 0..1, a cell per unit
#include "render/shadow/ShadowView.h"
#include "render/sky/SceneLight.h"

#include <epoxy/gl.h>

#include <string>

namespace render {

class GlProgram;

// "#version", the prelude and `body`, one fragment shader source.
std::string litFragment(const char* body);

// Sets the prelude's uniforms; the shadow map is bound to texture unit 1 (0 when shadows are
// off this frame).
void applyLight(const GlProgram& program, const SceneLight& light, const ShadowView& shadow,
                GLuint shadowTexture, engine::Vec3 eye);

} // namespace render
