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
    glGenTextures(2, depth_);
    glGenFramebuffers(2, framebuffer_);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    bool complete = true;
    for (int map : {kStillMap, kFrameMap}) {
        glBindTexture(GL_TEXTURE_2D, depth_[map]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // One texel per lookup: filtered comparison reads four, which a software renderer feels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_[map]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_[map], 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        glDeleteFramebuffers(2, framebuffer_);
        glDeleteTextures(2, depth_);
        throw std::runtime_error("the shadow map's framebuffer is incomplete");
    }
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(2, framebuffer_);
    glDeleteTextures(2, depth_);
}

void ShadowMap::begin(const ShadowView& view, std::uint64_t stillCasters) {
    kept_ =
        kept_ && stillKey_ == stillCasters && view_.lightViewProjection == view.lightViewProjection;
    view_ = view;
    stillKey_ = stillCasters;
    phase_ = kept_ ? Phase::Moving : Phase::Still;
    redrawn_ = !kept_;
    copied_ = false;
    if (redrawn_) still_ = 0;
    moving_ = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_[kStillMap]);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin pieces (leaves, bars) cast from either side
    // Pushed away from the sun by the slope, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    if (redrawn_) glClear(GL_DEPTH_BUFFER_BIT);
    program_->use();
    glUniformMatrix4fv(program_->uniform("uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.lightViewProjection));
}

void ShadowMap::moving() {
    phase_ = Phase::Moving;
    kept_ = true;
}

bool ShadowMap::takes(engine::Vec3 centre, float radius, bool still) {
    if (still != (phase_ == Phase::Still) || !view_.casts(centre, radius)) return false;
    if (still) return true;
    if (!view_.shades(centre, radius)) return false;
    if (!copied_) copyStillMap();
    return true;
}

void ShadowMap::copyStillMap() {
    copied_ = true;
    if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image")) {
        glCopyImageSubData(depth_[kStillMap], GL_TEXTURE_2D, 0, 0, 0, 0, depth_[kFrameMap],
                           GL_TEXTURE_2D, 0, 0, 0, 0, size_, size_, 1);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_[kStillMap]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_[kFrameMap]);
        glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_[kFrameMap]);
}

void ShadowMap::drawCasters(const InstancedMesh& mesh, std::span<const ModelInstance> list,
                            bool still) {
    casters_.clear();
    for (const ModelInstance& m : list) {
        float scale = std::max({glm::length(engine::Vec3(m.transform[0])),
                                glm::length(engine::Vec3(m.transform[1])),
                                glm::length(engine::Vec3(m.transform[2]))});
        if (m.color.a > 0.5f && takes(engine::Vec3(m.transform[3]), scale * kUnitMeshRadius, still))
            casters_.push_back(m);
    }
    countCasters(casters_.size());
    if (casters_.empty()) return;
    program_->use(); // a drawer of other meshes may have bound its own
    mesh.draw(casters_);
}

void ShadowMap::end() {
    kept_ = true;
    phase_ = Phase::Moving;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2],
               previousViewport_[3]);
}

} // namespace render
