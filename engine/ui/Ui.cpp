/*
 * Turns pointer positions into button presses, holds and highlights. Every pointer action goes
 * through buttonAt, which collects the objects under the point from bottom to top and then
 * searches them from the top down. pressDown and release share held_, so a pointer that went down
 * on a button can be matched with where it comes up.
 */
#include "engine/ui/Ui.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

// Walks a canvas tree in draw order and keeps every object whose rectangle holds the point.
class HitCollector {
public:
    HitCollector(Vec2 point, Rect canvas) : point_(point), canvas_(canvas) {}

    void visit(const SceneObject& o, const Rect& parentRect) {
        if (!o.activeInHierarchy()) return;
        // Returning here drops the whole subtree, so children of a hidden group are not hit
        // either.
        if (auto* g = o.get<PanelGroup>(); g && g->hidesFromPresses()) return;
        const auto* rt = o.get<RectTransform>();
        // A nested canvas starts again from the full canvas area; an object without a
        // RectTransform cannot be hit but passes its parent's rectangle on to its children.
        Rect r = o.get<Canvas>() ? canvas_ : rt ? rt->rectIn(parentRect) : parentRect;
        if (rt && r.contains(point_)) hits.push_back(&o);
        for (const SceneObject* c : o.children())
            visit(*c, r);
    }

    std::vector<const SceneObject*> hits; // bottom first

private:
    Vec2 point_;
    Rect canvas_;
};

Button* enabledButton(const SceneObject& o) {
    Button* b = o.get<Button>();
    return b && b->enabled() ? b : nullptr;
}

bool blocks(const SceneObject& o) {
    const Image* image = o.get<Image>();
    return image && image->enabled() && image->raycastTarget;
}

} // namespace

Ui::Ui(World& world) : world_(world) {}

std::vector<Canvas*> Ui::canvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.findAll<Canvas>()) {
        const SceneObject* parent = c->object().parent();
        // A nested canvas is left out because visit reaches it through its ancestor; listing it
        // too would collect its objects twice.
        if (c->enabled() && !(parent && parent->getInParent<Canvas>())) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

Button* Ui::buttonAt(Vec2 point) const {
    const Rect canvas{Vec2(0), canvasSize()};
    HitCollector collector(point, canvas);
    for (Canvas* c : canvases())
        collector.visit(c->object(), canvas);
    for (auto it = collector.hits.rbegin(); it != collector.hits.rend(); ++it) {
        const SceneObject& o = **it;
        Button* own = enabledButton(o);
        if (!own && !blocks(o)) continue;
        // A press on a button's child image belongs to the button.
        Button* b = own ? own : o.getInParent<Button>();
        if (b && b->enabled()) {
            if (b->isInteractable()) return b;
            // A button that is not interactable lets the search go on to whatever lies beneath it.
            continue;
        }
        return nullptr; // a raycast-target image outside any button stops the press
    }
    return nullptr;
}

Component* Ui::press(Vec2 point) {
    Button* b = buttonAt(point);
    if (!b) return nullptr;
    b->pressedAt_ = world_.clock().real;
    b->click();
    return b;
}

Button* Ui::pressDown(Vec2 point) {
    // The previous button is let go first, so a second press without a release leaves no stale
    // held mark.
    if (Button* old = held_.get()) old->held_ = false;
    Button* b = buttonAt(point);
    held_ = b;
    if (!b) return nullptr;
    b->held_ = true;
    if (b->clickOnPress) press(point);
    return b;
}

void Ui::release(Vec2 point) {
    Button* b = held_.get();
    held_ = {};
    if (!b) return;
    b->held_ = false;
    // Dragging off the button before letting go cancels the click.
    if (!b->clickOnPress && buttonAt(point) == b) press(point);
}

void Ui::hover(Vec2 point) {
    Button* over = buttonAt(point);
    for (Button* b : world_.findAll<Button>(true))
        b->hovered_ = b == over;
}

Vec2 Ui::toCanvas(Vec2 windowPixel, Vec2 windowSize) {
    if (windowSize.y <= 0) return windowPixel;
    // In a window 540 high the factor is 1080 / 540 = 2, so pixel (480, 270) becomes (960, 540).
    return windowPixel * (Canvas::kReferenceSize.y / windowSize.y);
}

Vec2 Ui::canvasSize() const {
    return Canvas::sizeFor(world_.system<Input>().screenSize());
}

} // namespace engine
