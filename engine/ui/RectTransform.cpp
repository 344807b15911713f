/*
 * Turns anchors, pivot and size into a rectangle in canvas pixels. rect() climbs to the nearest
 * ancestor with a RectTransform and recurses until it meets a Canvas or runs out of ancestors,
 * then rectIn places each level inside the one above.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {
const bool rectTransformRegistered =
    reflect<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .done();
} // namespace

// Edges count as inside, unlike in overlaps, so a point on a shared edge lies in both rectangles.
bool Rect::contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

bool Rect::overlaps(const Rect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
}

Rect RectTransform::rectIn(const Rect& parent) const {
    Vec2 span = parent.size();
    Vec2 anchorLow = parent.min + anchorMin * span;
    Vec2 anchorHigh = parent.min + anchorMax * span;
    // Anchors at 0 and 1 with a sizeDelta of -20 stretch the element to its parent's size less 20.
    Vec2 size = anchorHigh - anchorLow + sizeDelta;
    Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    // With the default fields in a 1920 x 1080 parent, the pivot lands at (960, 540) and the size
    // is 100, so the rectangle runs from (910, 490) to (1010, 590).
    Vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

Rect RectTransform::rect() const {
    const Rect canvas{Vec2(0), object().world().system<Ui>().canvasSize()};
    // A Canvas ends the recursion, and the layout fields of a RectTransform on the same object are
    // ignored.
    if (object().get<Canvas>()) return canvas;
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* parentRect = o->get<RectTransform>()) return rectIn(parentRect->rect());
    return rectIn(canvas);
}

} // namespace engine
