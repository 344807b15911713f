#pragma once
// Marks the view beyond a scope's lens as taken before the scene is drawn: its depth is set to
// the nearest, so the depth test spares shading every model, the ground and the sky there. Needs
// a current GL 3.3 context.
#include "render/ViewShownThrough.h"

#include <epoxy/gl.h>

#include <memory>

namespace render {

class GlProgram;

class LensMask {
public:
    LensMask();
    ~LensMask();
    LensMask(const LensMask&) = delete;
    LensMask& operator=(const LensMask&) = delete;

    // Into the depth buffer of the bound `width` x `height` framebuffer, within the scissor box.
    void draw(const LensView& lens, int width, int height);

private:
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
};

} // namespace render
