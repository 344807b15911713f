/*
 * Draws a UiDrawList in order, stretching one unit square over each item's rectangle and shading
 * it with a program chosen by sprite kind and fill. Scopes are split into cheaper pieces, and
 * texts first fetch their texture from the TextCache; both end in drawQuad. The program in use,
 * the blend switch and each program's canvas size are remembered to skip repeated GL calls, so GL
 * state changed behind these methods during a draw would go unnoticed.
 */
#include "render/UiRenderer.h"

#include "engine/ui/Canvas.h"
#include "render/GlProgram.h"
#include "render/TextCache.h"
#include "render/UiShaders.h"

#include <cmath>

namespace render {

using engine::Rect;
using engine::Vec2;

UiRenderer::UiRenderer(TextCache& text) : text_(text) {
    // Two triangles covering the square from 0 to 1, six corners in all.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &corners_);
    glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::draw(const UiDrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, whereas using source alpha as the factor would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blending_ = true;
    canvas_ = engine::Canvas::sizeFor(Vec2(width, height));
    // The scale comes from the height alone and serves both axes: a window 540 high with a canvas
    // 1080 high gives 0.5.
    float pixelsPerUnit = float(height) / canvas_.y;
    // Other passes may have bound their own program since the last draw, so the first quad must
    // bind again.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (const UiItem& item : list.items()) {
        if (item.kind == SpriteKind::Text)
            drawText(item, pixelsPerUnit);
        else if (item.kind == SpriteKind::Scope && item.fill >= 1)
            drawScope(item);
        else
            drawQuad(item.rect, item);
    }
    glBindVertexArray(0);
    // Ages the cache once per draw, after the textures have been used; a draw with an empty window
    // returns earlier and ages nothing.
    text_.endFrame();
}

UiRenderer::Program& UiRenderer::programFor(const UiItem& item) {
    bool partial = item.fill < 1;
    // Two slots per kind, whole then partial: a partly filled Ring (2) uses slot 5. A new
    // SpriteKind therefore needs two more slots.
    Program& p = programs_[std::size_t(item.kind) * 2 + (partial ? 1 : 0)];
    if (!p.gl) {
        p.gl = std::make_unique<GlProgram>(shaders::kUiVertex,
                                           shaders::uiFragment(item.kind, partial).c_str());
        p.rect = p.gl->uniform("uRect");
        p.canvas = p.gl->uniform("uCanvas");
        p.size = p.gl->uniform("uSize");
        p.color = p.gl->uniform("uColor");
        p.fill = p.gl->uniform("uFill");
        p.fillMethod = p.gl->uniform("uFillMethod");
        // glUniform1i acts on the program in use, so it is bound first and current_ updated to
        // match. The sampler's unit stays with the program and is set only once.
        p.gl->use();
        current_ = &p;
        glUniform1i(p.gl->uniform("uText"), 0);
    }
    return p;
}

void UiRenderer::drawQuad(const Rect& rect, const UiItem& item) {
    Vec2 size = rect.size();
    if (size.x <= 0 || size.y <= 0) return;
    Program& p = programFor(item);
    if (&p != current_) {
        p.gl->use();
        current_ = &p;
    }
    // Uniform values belong to each program, so the canvas size is tracked per program and sent
    // again only after a change.
    if (p.canvasSet != canvas_) {
        glUniform2f(p.canvas, canvas_.x, canvas_.y);
        p.canvasSet = canvas_;
    }
    glUniform4f(p.rect, rect.min.x, rect.min.y, rect.max.x, rect.max.y);
    glUniform2f(p.size, size.x, size.y);
    glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1f(p.fill, item.fill);
    glUniform1i(p.fillMethod, int(item.fillMethod));
    // A solid, opaque rectangle covers what is under it: blending would only read it back.
    bool blend = item.kind != SpriteKind::Solid || item.color.a < 1 || item.fill < 1;
    if (blend != blending_) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blending_ = blend;
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// The scope's shader runs over the square of its lens only; beside it the sprite is plain
// black, drawn as such (opaque, it needs no blending).
void UiRenderer::drawScope(const UiItem& item) {
    // Four black strips surround the lens: left and right at full height, bottom and top between
    // them. For a 1920 x 1080 sprite the side strips are 420 wide, and the other two have no
    // height and are skipped by drawQuad. Only full scopes come here; partly filled ones are drawn
    // as one quad.
    Rect lens = scopeLensSquare(item.rect);
    UiItem plain = item;
    plain.kind = SpriteKind::Solid;
    plain.color = {0, 0, 0, item.color.a}; // the scope is black whatever its tint
    drawQuad({item.rect.min, {lens.min.x, item.rect.max.y}}, plain);
    drawQuad({{lens.max.x, item.rect.min.y}, item.rect.max}, plain);
    drawQuad({{lens.min.x, item.rect.min.y}, {lens.max.x, lens.min.y}}, plain);
    drawQuad({{lens.min.x, lens.max.y}, {lens.max.x, item.rect.max.y}}, plain);
    drawQuad(lens, item);
}

// Text sits in its rectangle by its alignment across and centred up and down, on whole window
// pixels so the glyphs stay crisp.
void UiRenderer::drawText(const UiItem& item, float pixelsPerUnit) {
    // Rendered at its final window size so that the texture is not scaled: font size 34 at a scale
    // of 0.5 gives 17 pixels.
    int pixelSize = int(std::lround(float(item.fontSize) * pixelsPerUnit));
    int maxWidth = int(item.rect.size().x * pixelsPerUnit);
    const TextTexture* t = text_.get(item.text, pixelSize, maxWidth, item.align);
    if (!t) return;
    // Texture pixels are converted back to canvas units, which drawQuad expects.
    Vec2 size = Vec2(t->width, t->height) / pixelsPerUnit;
    Vec2 min{0, item.rect.center().y - size.y * 0.5f};
    switch (item.align) {
    case TextAlign::Left:
        min.x = item.rect.min.x;
        break;
    case TextAlign::Right:
        min.x = item.rect.max.x - size.x;
        break;
    case TextAlign::Center:
        min.x = item.rect.center().x - size.x * 0.5f;
        break;
    }
    // At a scale of 0.5, a corner at 10.6 is 5.3 pixels, rounds to 5 and returns as 10. The size
    // is already whole pixels, so the far corner lands on the grid too.
    min = glm::round(min * pixelsPerUnit) / pixelsPerUnit;
    glBindTexture(GL_TEXTURE_2D, t->texture);
    drawQuad({min, min + size}, item);
}

} // namespace render
