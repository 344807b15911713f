#pragma once
// The UI pass: the items of a UiDrawList over the 3D view, the canvas scaled to the window by
// matching heights (Canvas::sizeFor). Needs a current GL 3.3 context.
#include "render/UiDrawList.h"

#include <epoxy/gl.h>

#include <memory>

namespace render {

class GlProgram;
class TextCache;

class UiRenderer {
public:
    explicit UiRenderer(TextCache& text);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(const UiDrawList& list, int width, int height);

private:
    void drawText(const UiItem& item, float pixelsPerUnit);
    void drawQuad(const engine::Rect& rect, const UiItem& item);

    TextCache& text_;
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0, corners_ = 0;
    engine::Vec2 canvas_{0};
};

} // namespace render
