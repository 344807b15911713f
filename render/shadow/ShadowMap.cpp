#include "render/shadow/ShadowMap.h"

#include "render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

namespace render {

namespace {
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// A unit mesh of any of our shapes fits in a sphere of this radius per unit of scale.
constexpr float kUnitMeshRadius = 0.87f;
} // namespace

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

ShadowMap::ShadowMap(int size)
    : size_(size), program_(std::make_unique<GlProgram>(kDepthVertex, kDepthFragment)) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // One texel per lookup: filtered comparison reads four, which a software renderer feels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        throw std::runtime_error("the shadow map's framebuffer is incomplete");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::begin(const ShadowView& view) {
    view_ = view;
    castersDrawn_ = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin pieces (leaves, bars) cast from either side
    // Pushed away from the sun by the slope, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    program_->use();
    glUniformMatrix4fv(program_->uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.lightViewProjection));
}

void ShadowMap::drawCasters(const InstancedMesh& mesh, const std::vector<ModelInstance>& list) {
    casters_.clear();
    for (const ModelInstance& m : list) {
        float scale = std::max({glm::length(engine::Vec3(m.transform[0])),
                                glm::length(engine::Vec3(m.transform[1])),
                                glm::length(engine::Vec3(m.transform[2]))});
        engine::Vec3 centre(m.transform[3]);
        float radius = scale * kUnitMeshRadius;
        if (m.color.a > 0.5f && view_.casts(centre, radius) && view_.shades(centre, radius))
            casters_.push_back(m);
    }
    castersDrawn_ += casters_.size();
    mesh.draw(casters_);
}

void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2],
               previousViewport_[3]);
}

} // namespace render
