#pragma once
// Where the 3D view shows through the UI. An opaque scope over the whole canvas hides all but
// its lens, so the view need not be drawn beyond it: a software renderer shades every pixel it
// is asked to, hidden or not.
#include "render/UiDrawList.h"

#include <optional>

namespace render {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0; // window pixels, from the bottom left
};

// A scope's lens in window pixels, from the bottom left.
struct LensView {
    PixelBox box; // whole pixels that hold all of the lens
    engine::Vec2 centre{0};
    engine::Vec2 radius{0}; // across and up: round on the canvas, it need not be in pixels
};

// The lens that shows the view under `list` (laid out for a canvas of `canvasSize`) in a
// `width` x `height` window; none when all of the view may show.
std::optional<LensView> viewShownThrough(const UiDrawList& list, engine::Vec2 canvasSize, int width,
                                         int height);

} // namespace render
