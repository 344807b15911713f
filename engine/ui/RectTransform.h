#pragma once
// Layout of a UI element on the canvas: anchors in the parent's rectangle (0..1), a pivot in
// the element's own rectangle, the pivot's offset from the anchors, and the size beyond the
// anchors' span. Rectangles are in canvas pixels, origin bottom-left, y up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    Vec2 min{0}, max{0};
    bool contains(Vec2 point) const;
    // The two share some area (touching edges do not count).
    bool overlaps(const Rect& other) const;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Nested in the nearest ancestor's RectTransform; an object carrying a Canvas, or one with
    // no laid-out ancestor, fills the whole canvas.
    Rect rect() const;
    // This rectangle inside a given parent rectangle.
    Rect rectIn(const Rect& parent) const;
};

} // namespace engine
