/*
 * Looks through the draw list for a scope that hides everything but its lens, and converts that
 * lens from canvas units to window pixels. The first match decides; without one the caller gets no
 * lens.
 */
#include "render/ViewShownThrough.h"

#include <algorithm>
#include <cmath>

namespace render {

std::optional<LensView> viewShownThrough(const UiDrawList& list, engine::Vec2 canvasSize, int width,
                                         int height) {
    if (canvasSize.x <= 0 || canvasSize.y <= 0) return std::nullopt;
    for (const UiItem& item : list.items()) {
        bool coversCanvas = item.rect.min.x <= 0 && item.rect.min.y <= 0 &&
                            item.rect.max.x >= canvasSize.x && item.rect.max.y >= canvasSize.y;
        // A scope that is see-through, partly filled or short of a canvas edge leaves view visible
        // outside its lens, so it does not count.
        if (item.kind != SpriteKind::Scope || item.color.a < 1 || item.fill < 1 || !coversCanvas)
            continue;
        engine::Rect square = scopeLensSquare(item.rect);
        engine::Vec2 scale(float(width) / canvasSize.x, float(height) / canvasSize.y);
        LensView lens;
        lens.centre = square.center() * scale;
        lens.radius = 0.5f * square.size() * kScopeLens * scale;
        // Whole pixels that hold all of the lens's square.
        int x0 = std::max(int(std::floor(square.min.x * scale.x)), 0);
        int y0 = std::max(int(std::floor(square.min.y * scale.y)), 0);
        int x1 = std::min(int(std::ceil(square.max.x * scale.x)), width);
        int y1 = std::min(int(std::ceil(square.max.y * scale.y)), height);
        // A square wholly outside the window would give a negative extent here; it becomes an
        // empty box.
        lens.box = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
        return lens;
    }
    return std::nullopt;
}

} // namespace render
