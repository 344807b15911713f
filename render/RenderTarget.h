#pragma once
// An off-screen framebuffer (colour and depth) of a fixed size, so that screenshots and
// benchmarks draw the same pixels whether or not the window is shown.
#include <epoxy/gl.h>

#include <vector>

namespace render {

class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void bind() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    int width_, height_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

// The RGBA pixels of the bound framebuffer, top row first (as image files store them).
std::vector<unsigned char> readPixels(int width, int height);

} // namespace render
