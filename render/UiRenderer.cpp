#include "render/UiRenderer.h"

#include "engine/ui/Canvas.h"
#include "render/GlProgram.h"
#include "render/TextCache.h"
#include "render/UiShaders.h"

#include <cmath>

namespace render {

using engine::Rect;
using engine::Vec2;

UiRenderer::UiRenderer(TextCache& text)
    : text_(text), program_(std::make_unique<GlProgram>(shaders::kUiVertex, shaders::kUiFragment)) {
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    canvas_ = engine::Canvas::sizeFor(Vec2(width, height));
    float pixelsPerUnit = float(height) / canvas_.y;
    program_->use();
    glUniform2f(program_->uniform("uCanvas"), canvas_.x, canvas_.y);
    glUniform1i(program_->uniform("uText"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (const UiItem& item : list.items()) {
        if (item.kind == SpriteKind::Text)
            drawText(item, pixelsPerUnit);
        else
            drawQuad(item.rect, item);
    }
    glBindVertexArray(0);
    text_.endFrame();
}

void UiRenderer::drawQuad(const Rect& rect, const UiItem& item) {
    Vec2 size = rect.size();
    if (size.x <= 0 || size.y <= 0) return;
    glUniform4f(program_->uniform("uRect"), rect.min.x, rect.min.y, rect.max.x, rect.max.y);
    glUniform2f(program_->uniform("uSize"), size.x, size.y);
    glUniform4f(program_->uniform("uColor"), item.color.r, item.color.g, item.color.b,
                item.color.a);
    glUniform1i(program_->uniform("uKind"), int(item.kind));
    glUniform1f(program_->uniform("uFill"), item.fill);
    glUniform1i(program_->uniform("uFillMethod"), int(item.fillMethod));
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Text sits in its rectangle by its alignment across and centred up and down, on whole window
// pixels so the glyphs stay crisp.
void UiRenderer::drawText(const UiItem& item, float pixelsPerUnit) {
    int pixelSize = int(std::lround(float(item.fontSize) * pixelsPerUnit));
    int maxWidth = int(item.rect.size().x * pixelsPerUnit);
    const TextTexture* t = text_.get(item.text, pixelSize, maxWidth, item.align);
    if (!t) return;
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
    min = glm::round(min * pixelsPerUnit) / pixelsPerUnit;
    glBindTexture(GL_TEXTURE_2D, t->texture);
    drawQuad({min, min + size}, item);
}

} // namespace render
