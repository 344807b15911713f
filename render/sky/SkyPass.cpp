#include "render/sky/SkyPass.h"

#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {
// The view direction is worked out at the corners: on the far plane it is an affine function of
// the screen position, so the interpolated value is exact and each pixel only normalises it.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCamera;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// The gradient is SkyColors::along; the disc takes the sun's colour, so it reddens at dusk.
// The glow's 24th power is taken by squaring (a software renderer's pow is slow).
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
out vec4 outColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSun;
uniform vec3 uSunColor;
void main() {
    vec3 d = normalize(vDirection);
    bool below = d.y < 0.0;
    vec3 c = mix(uHorizon, below ? uBelow : uZenith,
                 below ? min(-d.y * 4.0, 1.0) : sqrt(min(d.y, 1.0)));
    float sun = max(dot(d, uSun), 0.0);
    float disc = smoothstep(0.99965, 0.9998, sun);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4;
    c = mix(c, vec3(1.0, 0.98, 0.9) * (0.35 + uSunColor), disc) + uSunColor * (s8 * s8 * s8 * 0.15);
    outColor = vec4(c, 1.0);
}
)";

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
    program_->setRgb("uZenith", light.sky.zenith);
    program_->setRgb("uHorizon", light.sky.horizon);
    program_->setRgb("uBelow", light.sky.below);
    glUniform3fv(program_->uniform("uSun"), 1, glm::value_ptr(light.towardSun));
    program_->setRgb("uSunColor", light.sunColor);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace render
