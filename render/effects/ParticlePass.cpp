/*
 * Draws the world's particles as soft discs that face the active camera, in one instanced call.
 * The constructor records the vertex layout in a vertex array: a fixed quad shared by the
 * instances, and a second buffer with a centre, size and colour for each. Every draw collects a
 * sorted list, refills that second buffer and blends the discs over the scene, so it belongs after
 * the opaque geometry whose depth it tests against.
 */
#include "render/effects/ParticlePass.h"

#include "engine/graphics/Camera.h"
#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {

// The camera's right and up axes span the quad, which keeps it parallel to the image plane.
// Corners run from -1 to 1 and are halved, so a size of 2 reaches 1 to either side of the centre.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;       // -1..1
layout(location = 1) in vec4 aCentreAndSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentreAndSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * 0.5 * aCentreAndSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * smoothstep(1.0, 0.45, r));
}
)";

// Two triangles of three corners each; the draw call's vertex count of 6 matches this.
constexpr float kCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

// With a buffer bound, glVertexAttribPointer takes its pointer argument as a byte offset into that
// buffer.
void* particleOffset(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}

} // namespace

ParticlePass::ParticlePass()
    : program_(std::make_unique<GlProgram>(kParticleVertex, kParticleFragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), particleOffset(0));
    // Each attribute keeps the buffer bound at the time of its pointer call, so this switch must
    // stand between attribute 0 and the other two.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          particleOffset(offsetof(ParticleInstance, centreAndSize)));
    // A divisor of 1 advances the attribute once per instance; without it the six corners would
    // read six different particles.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          particleOffset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
}

void ParticlePass::draw(engine::World& world) {
    engine::Camera* camera = engine::Camera::active(world);
    if (!camera) return;
    const engine::SceneObject& eye = camera->object();
    list_.collect(world, eye.position(), camera->farClip);
    const auto& list = list_.instances();
    if (list.empty()) return;
    engine::Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    engine::Vec3 right = eye.rotation() * engine::Vec3(1, 0, 0);
    engine::Vec3 up = eye.rotation() * engine::Vec3(0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Particles are tested against the scene's depth but do not write their own, otherwise the
    // faded rim of one disc could hide another drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    glUniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(program_->uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(program_->uniform("uUp"), 1, glm::value_ptr(up));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Allocates the store anew at the size of this frame's list, so the number of particles has no
    // fixed limit here.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(ParticleInstance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(list.size()));
    glBindVertexArray(0);
    // Depth writes must come back on, because the mask also applies to clearing the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace render
