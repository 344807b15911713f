#pragma once
// Where the 3D view shows through the UI. An opaque scope over the whole canvas hides all but
// the square of its lens, so the view need not be drawn beyond it: a software renderer shades
// every pixel it is asked to, hidden or not.
#include "render/UiDrawList.h"

#include <optional>

namespace render {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0; // window pixels, from the bottom left
};

// The part of a `width` x `height` window that shows the view under `list` (laid out for a
// canvas of `canvasSize`); none when all of it may show.
std::optional<PixelBox> viewShownThrough(const UiDrawList& list, engine::Vec2 canvasSize, int width,
                                         int height);

} // namespace render
