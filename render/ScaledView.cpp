/*
 * Keeps an off-screen colour texture and depth buffer for callers to draw into, then copies the
 * colour over the framebuffer that was bound before. begin() saves that binding and end() goes
 * back to it, so each end() needs a begin() before it. The buffers live on from frame to frame
 * while the size stays the same.
 */
#include "render/ScaledView.h"

#include "render/GlProgram.h"

#include <stdexcept>

namespace render {

namespace {
// One triangle over the screen; a plain filtered copy, which a software renderer runs fast.
const char* const kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec2 vUv;
out vec4 outColor;
uniform sampler2D uView;
void main() {
    outColor = texture(uView, vUv);
}
)";
} // namespace

ScaledView::ScaledView() : program_(std::make_unique<GlProgram>(kVertex, kFragment)) {
    // A core profile context draws nothing without a vertex array bound, even though the copy has
    // no attributes.
    glGenVertexArrays(1, &vao_);
}

ScaledView::~ScaledView() {
    release();
    glDeleteVertexArrays(1, &vao_);
}

// Deleting the name 0 does nothing, so this may run before anything was made or twice in a row.
// The zeroed size makes the next begin() build new buffers.
void ScaledView::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void ScaledView::begin(int width, int height) {
    // Read before the rebuild below, which binds its own framebuffer.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window_);
    if (width != width_ || height != height_) {
        release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, and this texture has only level 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(window_));
        if (!complete) {
            release();
            throw std::runtime_error("the driver refuses the scaled view's framebuffer");
        }
        // Recorded only once the framebuffer is complete; after a refusal the size stays 0, so the
        // next begin() tries again.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void ScaledView::end(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(window_));
    glViewport(0, 0, windowWidth, windowHeight);
    // The scene may leave these on, and any of them could drop or mix the copied pixels.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(program_->uniform("uView"), 0);
    glBindVertexArray(vao_);
    // The vertex shader makes the corners from gl_VertexID: 0, 1 and 2 give (-1,-1), (3,-1) and
    // (-1,3), a triangle that covers the whole screen with vUv running from 0 to 1 across it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace render
