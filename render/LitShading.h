#pragma once
// The light every lit pass shares (models, terrain): the sun with its shadow, an ambient from
// the sky and the ground, and fog by distance into the horizon colour. It is worked out at the
// vertices, where it costs a software renderer far less than per pixel; a fragment only looks
// up the shadow map. Both stages of a lit program get the uniforms and
//   float shadowStrength(float distance2)  // share of the sun a shadow takes away, 1 .. 0
//   float clearness(float distance2)       // share of a surface the fog lets through, 1 .. 0
// the vertex stage also
//   void lightVertex(vec3 world, vec3 unitNormal, vec3 albedo, out vec3 lit, out vec3 sunlit)
//       // lit + sunlit * texture(uShadowMap, shadowCoord(world)) is the fragment's colour
//   vec3 ambientOn(vec3 unitNormal), sunOn(vec3 unitNormal), shadowCoord(vec3 world)
// and the fragment stage uShadowMap and
//   float noise(vec2 p)                     // value noise, 0..1, a cell per unit
#include "render/shadow/ShadowView.h"
#include "render/sky/SceneLight.h"

#include <epoxy/gl.h>

#include <string>

namespace render {

class GlProgram;

// "#version", the stage's prelude and `body`, one shader source.
std::string litVertex(const std::string& body);
std::string litFragment(const char* body);

// Sets the prelude's uniforms; the shadow map is bound to texture unit 1 (0 when shadows are
// off this frame).
void applyLight(const GlProgram& program, const SceneLight& light, const ShadowView& shadow,
                GLuint shadowTexture, engine::Vec3 eye);

} // namespace render
