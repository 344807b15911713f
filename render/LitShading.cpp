#include "render/LitShading.h"

#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {
const char* const kPrelude = R"(#version 330 core
uniform vec3 uCamera;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFogDistance;
uniform bool uShadows;
uniform float uShadowReach;
uniform mat4 uLightViewProjection;
uniform sampler2DShadow uShadowMap;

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

// 1 in sunlight, 0 in full shadow; fades to sunlit towards the far edge of the map.
float sunlit(vec3 world, float distance) {
    if (!uShadows || distance > uShadowReach) return 1.0;
    vec4 p = uLightViewProjection * vec4(world, 1.0);
    vec3 m = p.xyz / p.w * 0.5 + 0.5;
    if (any(lessThan(m, vec3(0.0))) || any(greaterThan(m, vec3(1.0)))) return 1.0;
    float lit = texture(uShadowMap, vec3(m.xy, m.z - 0.0004));
    return mix(lit, 1.0, smoothstep(0.75 * uShadowReach, uShadowReach, distance));
}

vec3 shade(vec3 albedo, vec3 n, vec3 world) {
    float distance = length(world - uCamera);
    float diffuse = max(dot(n, uSun), 0.0);
    if (diffuse > 0.0) diffuse *= sunlit(world, distance);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y);
    vec3 lit = albedo * (ambient + uSunColor * diffuse);
    float x = distance / uFogDistance;
    return mix(lit, uFogColor, 1.0 - exp(-x * x));
}
)";

void color3(GLint location, engine::Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}
} // namespace

std::string litFragment(const char* body) {
    return std::string(kPrelude) + body;
}

void applyLight(const GlProgram& p, const SceneLight& light, const ShadowView& shadow,
                GLuint shadowTexture, engine::Vec3 eye) {
    glUniform3fv(p.uniform("uCamera"), 1, glm::value_ptr(eye));
    glUniform3fv(p.uniform("uSun"), 1, glm::value_ptr(light.towardSun));
    color3(p.uniform("uSunColor"), light.sunColor);
    color3(p.uniform("uAmbientSky"), light.ambientSky);
    color3(p.uniform("uAmbientGround"), light.ambientGround);
    color3(p.uniform("uFogColor"), light.sky.horizon);
    glUniform1f(p.uniform("uFogDistance"), light.fogDistance);
    bool on = shadow.on && shadowTexture != 0;
    glUniform1i(p.uniform("uShadows"), on);
    glUniform1f(p.uniform("uShadowReach"), shadow.reach);
    glUniformMatrix4fv(p.uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadow.lightViewProjection));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, on ? shadowTexture : 0);
    glUniform1i(p.uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace render
