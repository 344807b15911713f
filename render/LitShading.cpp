/*
 * Holds the GLSL shared by lit shaders and fills in its uniforms. A lit program is made by putting
 * a body behind the stage's prelude; before drawing, applyLight() hands it the sun, ambient, fog
 * and shadow values for the current eye. The vertex stage splits a colour into a part no shadow
 * touches and a part the shadow map may remove, so the fragment stage needs just one lookup to
 * join them.
 */
#include "render/LitShading.h"

#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {
// Both stages: the light's uniforms, and what fades with the distance from the camera.
const char* const kLightPrelude = R"(#version 330 core
uniform vec3 uCamera;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;     // the ambient of a level face ...
uniform vec3 uAmbientTilt; // ... plus this times the normal's height
uniform vec3 uFogColor;
uniform float uFogRate;    // fog = 1 - exp2(uFogRate * squared distance)
uniform bool uShadows;
uniform vec2 uShadowFade;  // squared distances where shadows start to fade and are gone

// The share of the sun a shadow takes away: 1 near the camera, 0 from the far edge of the
// map, which covers the view up to there (so no bounds test is needed).
float shadowStrength(float distance2) {
    return uShadows ? 1.0 - smoothstep(uShadowFade.x, uShadowFade.y, distance2) : 0.0;
}

// How much of a surface shows through the fog: 1 at the camera.
float clearness(float distance2) {
    return exp2(uFogRate * distance2);
}
)";

// In lightVertex the two parts add up to the fully lit colour. At a shadow strength of 0.25, a
// quarter of the sunlight goes to sunlit and three quarters stay in lit, so full shadow removes
// only that quarter. Past the fade sunlit is 0, and whatever the map returns there has no effect.
const char* const kVertexLight = R"(
uniform mat4 uShadowFromWorld;

vec3 ambientOn(vec3 n) {
    return uAmbient + uAmbientTilt * n.y;
}

vec3 sunOn(vec3 n) {
    return uSunColor * max(dot(n, uSun), 0.0);
}

// The light's view is orthographic: the map's coordinates are affine in the world position, so
// computed here and interpolated they are exact.
vec3 shadowCoord(vec3 world) {
    return (uShadowFromWorld * vec4(world, 1.0)).xyz;
}

// A vertex's colour (n of unit length) split in what no shadow changes (ambient, faded sun,
// fog) and the sunlight a shadow takes away.
void lightVertex(vec3 world, vec3 n, vec3 albedo, out vec3 lit, out vec3 sunlit) {
    vec3 toVertex = world - uCamera;
    float distance2 = dot(toVertex, toVertex);
    float clear = clearness(distance2);
    vec3 sun = albedo * sunOn(n) * clear;
    sunlit = sun * shadowStrength(distance2);
    lit = albedo * ambientOn(n) * clear + (sun - sunlit) + uFogColor * (1.0 - clear);
}
)";

// The noise blends the hashes of a cell's four corners; the weight f * f * (3 - 2f) is level at
// both ends, so no crease shows where cells meet.
const char* const kFragmentLight = R"(
uniform sampler2DShadow uShadowMap; // 1 where the sun reaches, 0 in shadow

float hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}

float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x),
               mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
)";

engine::Vec3 rgb(engine::Color c) {
    return {c.r, c.g, c.b};
}
} // namespace

// GLSL wants the version directive first, and the prelude opens with it, so a body must bring none
// of its own.
std::string litVertex(const std::string& body) {
    return std::string(kLightPrelude) + kVertexLight + body;
}

std::string litFragment(const char* body) {
    return std::string(kLightPrelude) + kFragmentLight + body;
}

// The program must already be in use, since glUniform calls act on the current one. The fog
// distance must not be 0, as its square is a divisor; at exactly that distance about 37% of the
// surface still shows through, exp(-1).
void applyLight(const GlProgram& p, const SceneLight& light, const ShadowView& shadow,
                GLuint shadowTexture, engine::Vec3 eye) {
    glUniform3fv(p.uniform("uCamera"), 1, glm::value_ptr(eye));
    glUniform3fv(p.uniform("uSun"), 1, glm::value_ptr(light.towardSun));
    p.setRgb("uSunColor", light.sunColor);
    engine::Vec3 sky = rgb(light.ambientSky), ground = rgb(light.ambientGround);
    // Half the sum and half the difference give the sky colour for a normal pointing up (height
    // 1), the ground colour for one pointing down (-1) and their mean for a wall (0).
    glUniform3fv(p.uniform("uAmbient"), 1, glm::value_ptr((sky + ground) * 0.5f));
    glUniform3fv(p.uniform("uAmbientTilt"), 1, glm::value_ptr((sky - ground) * 0.5f));
    p.setRgb("uFogColor", light.sky.horizon);
    // exp(-(d / fogDistance)^2) as a power of two of the squared distance.
    glUniform1f(p.uniform("uFogRate"), -1.442695f / (light.fogDistance * light.fogDistance));
    bool on = shadow.on && shadowTexture != 0;
    glUniform1i(p.uniform("uShadows"), on);
    // 0.5625 is 0.75 squared: shadows start to fade at three quarters of the reach. A reach of 100
    // gives 5625 and 10000, compared with squared distances so the shader needs no root.
    glUniform2f(p.uniform("uShadowFade"), 0.5625f * shadow.reach * shadow.reach,
                shadow.reach * shadow.reach);
    // From the light's clip space to the map's texture coordinates and depth, the depth pulled a
    // little towards the sun so that lit faces do not shadow themselves.
    engine::Mat4 toMap = glm::translate(engine::Mat4(1), engine::Vec3(0.5f, 0.5f, 0.5f - 0.0004f)) *
                         glm::scale(engine::Mat4(1), engine::Vec3(0.5f));
    // Read from right to left: into the light's clip space, halved, then shifted, so -1..1 becomes
    // 0..1. A depth of 0 ends up at 0.4996 because of the bias.
    engine::Mat4 fromWorld = toMap * shadow.lightViewProjection;
    glUniformMatrix4fv(p.uniform("uShadowFromWorld"), 1, GL_FALSE, glm::value_ptr(fromWorld));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, on ? shadowTexture : 0);
    // The sampler stays on unit 1 even with shadows off; left at 0 it could share a unit with an
    // ordinary texture sampler, which GL rejects at draw time.
    glUniform1i(p.uniform("uShadowMap"), 1);
    // Unit 0 is made active again so that texture binds which follow do not replace the shadow
    // map.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace render
