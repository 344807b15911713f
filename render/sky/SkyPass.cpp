#include "render/sky/SkyPass.h"

#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// The gradient is SkyColors::along; the disc takes the sun's colour, so it reddens at dusk.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 outColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSun;
uniform vec3 uSunColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCamera);
    vec3 c = d.y < 0.0 ? mix(uHorizon, uBelow, min(-d.y * 4.0, 1.0))
                       : mix(uHorizon, uZenith, sqrt(min(d.y, 1.0)));
    float sun = max(dot(d, uSun), 0.0);
    float disc = smoothstep(0.99965, 0.9998, sun);
    c = mix(c, vec3(1.0, 0.98, 0.9) * (0.35 + uSunColor), disc) + uSunColor * pow(sun, 24.0) * 0.15;
    outColor = vec4(c, 1.0);
}
)";

void skyColor3(GLint location, engine::Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}
} // namespace

SkyPass::SkyPass() : program_(std::make_unique<GlProgram>(kSkyVertex, kSkyFragment)) {
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(const engine::Mat4& viewProjection, engine::Vec3 eye, const SceneLight& light) {
    // At the far plane, behind whatever is drawn already.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_->use();
    glUniformMatrix4fv(program_->uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(program_->uniform("uCamera"), 1, glm::value_ptr(eye));
    skyColor3(program_->uniform("uZenith"), light.sky.zenith);
    skyColor3(program_->uniform("uHorizon"), light.sky.horizon);
    skyColor3(program_->uniform("uBelow"), light.sky.below);
    glUniform3fv(program_->uniform("uSun"), 1, glm::value_ptr(light.towardSun));
    skyColor3(program_->uniform("uSunColor"), light.sunColor);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace render
