/*
 * Appends a box and its text for each visible toast, stacking upwards from a fixed height. It must
 * run after UiDrawList::collect, which clears the list, and what it adds lies over the items
 * already there.
 */
#include "render/ToastOverlay.h"

#include "sdk/android/Activity.h"

#include <algorithm>

namespace render {

namespace {
constexpr engine::Color kBox{0.13f, 0.13f, 0.13f, 0.9f};
constexpr engine::Color kText{1, 1, 1, 1};
constexpr int kToastFont = 34;
constexpr float kHeight = 76, kGap = 14, kBottom = 150;
constexpr float kCharWidth = 19; // about a DejaVu Sans character at kToastFont
} // namespace

void addToastOverlay(UiDrawList& list, engine::Vec2 canvas, engine::World& world) {
    auto toasts = sdk::visibleToasts(world);
    float y = kBottom;
    // Walked from the back, so the last toast sits at y 150 and the one before it at 150 + 76 + 14
    // = 240.
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        // Ten characters give 10 * 19 + 80 = 270; on a canvas 1080 wide the box stops at 1000.
        float width = std::min(canvas.x - 80, float(it->text.size()) * kCharWidth + 80);
        float mid = canvas.x * 0.5f;
        engine::Rect box{{mid - width / 2, y}, {mid + width / 2, y + kHeight}};
        list.addRect(box, kBox, SpriteKind::Rounded);
        list.addText(box, it->text, kText, kToastFont);
        y += kHeight + kGap;
    }
}

} // namespace render
