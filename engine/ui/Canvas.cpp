/*
 * Registers Canvas and derives its size from the window's aspect ratio.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflection.h"

namespace engine {

namespace {
const bool canvasRegistered =
    reflect<Canvas>("Canvas").field("sortOrder", &Canvas::sortOrder).done();
} // namespace

Vec2 Canvas::sizeFor(Vec2 windowSize) {
    // Avoids a division by zero when the window has no height.
    if (windowSize.x <= 0 || windowSize.y <= 0) return kReferenceSize;
    // An 800 x 600 window gives 1080 * 800 / 600 = 1440, so a canvas of 1440 x 1080.
    return {kReferenceSize.y * windowSize.x / windowSize.y, kReferenceSize.y};
}

} // namespace engine
