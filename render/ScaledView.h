#pragma once
// The 3D view drawn at a fraction of the window's resolution and then stretched over the
// window (filtered), so that a software renderer shades fewer pixels; what is drawn after it
// (the UI) keeps the window's resolution. Needs a current GL 3.3 context.
#include <epoxy/gl.h>

#include <memory>

namespace render {

class GlProgram;

class ScaledView {
public:
    ScaledView();
    ~ScaledView();
    ScaledView(const ScaledView&) = delete;
    ScaledView& operator=(const ScaledView&) = delete;

    // Binds a colour and depth buffer of `width` x `height` pixels (made anew when the size
    // changes), remembering the framebuffer bound before.
    void begin(int width, int height);
    // Draws the buffer over the whole of the framebuffer bound before, `windowWidth` x
    // `windowHeight` pixels, and leaves that bound.
    void end(int windowWidth, int windowHeight);

private:
    void release();

    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0, framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    GLint window_ = 0;
};

} // namespace render
