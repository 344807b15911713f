#pragma once
// The root of a UI tree. The canvas has a reference size of 1920 x 1080 and is scaled to the
// window by matching heights, so a wider or narrower window widens or narrows the canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceSize{1920, 1080};

    int sortOrder = 0; // canvases with a higher order draw on top

    // The canvas size for a window of `windowSize` pixels (height 1080, width by aspect).
    static Vec2 sizeFor(Vec2 windowSize);
};

} // namespace engine
