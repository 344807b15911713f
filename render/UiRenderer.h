#pragma once
// The UI pass: the items of a UiDrawList over the 3D view, the canvas scaled to the window by
// matching heights (Canvas::sizeFor). Needs a current GL 3.3 context.
#include "render/UiDrawList.h"

#include <epoxy/gl.h>

#include <array>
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
    // One sprite kind's program, with or without a partial fill, made when first drawn.
    struct Program {
        std::unique_ptr<GlProgram> gl;
        GLint rect = -1, canvas = -1, size = -1, color = -1, fill = -1, fillMethod = -1;
        engine::Vec2 canvasSet{0}; // the canvas size its uniform holds
    };
    static constexpr std::size_t kKinds = std::size_t(SpriteKind::Text) + 1;

    void drawText(const UiItem& item, float pixelsPerUnit);
    void drawQuad(const engine::Rect& rect, const UiItem& item);
    void drawScope(const UiItem& item);
    Program& programFor(const UiItem& item);

    TextCache& text_;
    std::array<Program, 2 * kKinds> programs_;
    const Program* current_ = nullptr;
    bool blending_ = true;
    GLuint vao_ = 0, corners_ = 0;
    engine::Vec2 canvas_{0};
};

} // namespace render
