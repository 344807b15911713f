/*
 * Owns a framebuffer with colour and depth renderbuffers, and reads pixels back into memory. To
 * capture a picture, bind the target, draw, then call readPixels() while it is still bound.
 * Renderbuffers cannot be sampled as textures, so reading or blitting is the way to get at the
 * result.
 */
#include "render/RenderTarget.h"

#include <cstring>
#include <stdexcept>

namespace render {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
    // Thrown before any GL object exists, so there is nothing to clean up.
    if (width <= 0 || height <= 0) throw std::invalid_argument("render target of no size");
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Construction leaves the default framebuffer bound, so bind() is needed before drawing into
    // the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Called by hand because the destructor does not run when the constructor throws.
        release();
        throw std::runtime_error("the driver refuses an off-screen framebuffer");
    }
}

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

// The viewport is left as it was; the caller sets it to suit the target's size.
void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

std::vector<unsigned char> readPixels(int width, int height) {
    std::size_t row = std::size_t(width) * 4;
    std::vector<unsigned char> bottomUp(row * std::size_t(height));
    // Rows are stored without padding, as the copy below expects; the setting stays in force
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    // GL returns the bottom row first: with a height of 3, row 0 of the result is row 2 of what
    // was read.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[std::size_t(y) * row], &bottomUp[std::size_t(height - 1 - y) * row],
                    row);
    return topDown;
}

} // namespace render
