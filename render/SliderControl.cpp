/*
 * Finds the slider a canvas point belongs to and turns pointer positions or wheel notches into
 * slider values. Pressing and scrolling both begin with a hit list gathered in draw order and read
 * from the top down. A press stores its slider in dragged_, and later drag calls use that slider
 * without hit-testing again, so the pointer may leave it.
 */
#include "render/SliderControl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

#include <cmath>

namespace render {

using engine::Rect;
using engine::Slider;
using engine::Vec2;

namespace {

// Does not test whether the object is active in the hierarchy; drag checks that separately.
bool usable(const Slider& s) {
    return s.enabled() && s.interactable && engine::PanelGroup::interactableAt(s.object());
}

// Objects under the point in draw order (bottom first), walked as the UI pass draws them.
void collectHits(const engine::SceneObject& o, const Rect& parentRect, Vec2 point,
                 std::vector<const engine::SceneObject*>& hits) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.activeInHierarchy() || !engine::PanelGroup::receivesPresses(o)) return;
    Rect r = parentRect;
    const auto* rt = o.get<engine::RectTransform>();
    // A canvas object keeps the rectangle it was given, which sliderAt sets to the full canvas.
    if (rt && !o.get<engine::Canvas>()) r = rt->rectIn(parentRect);
    if (rt && r.contains(point)) hits.push_back(&o);
    // Children are visited even when the point misses the parent, since they may extend beyond it.
    for (const engine::SceneObject* c : o.children())
        collectHits(*c, r, point, hits);
}

bool coversPointer(const engine::SceneObject& o) {
    const auto* b = o.get<engine::Button>();
    const auto* image = o.get<engine::Image>();
    return (b && b->enabled() && b->isInteractable()) ||
           (image && image->enabled() && image->raycastTarget);
}

void setFromPoint(Slider& s, Vec2 point) {
    const auto* rt = s.object().get<engine::RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    Vec2 size = r.size();
    // The longer side is the sliding direction, and a square counts as horizontal.
    // UiDrawList::addSlider uses the same test, so change both together or the knob will not
    // follow the pointer.
    int along = size.y > size.x ? 1 : 0;
    if (size[along] <= 0) return;
    // On a vertical slider from y 100 to 300, a point at 250 gives 0.75, or 0.25 when reversed. A
    // drag past the ends gives values outside 0..1, passed on as they are.
    float t = (point[along] - r.min[along]) / size[along];
    s.setNormalizedValue(s.reversed ? 1 - t : t);
}

} // namespace

Slider* SliderControl::sliderAt(engine::World& world, Vec2 point) {
    engine::Ui& ui = world.system<engine::Ui>();
    std::vector<const engine::SceneObject*> hits;
    const Rect canvas{Vec2(0), ui.canvasSize()};
    for (engine::Canvas* c : ui.canvases())
        collectHits(c->object(), canvas, point, hits);
    // An enabled but unusable slider ends the search with null, so nothing beneath it reacts.
    // Objects that neither belong to an enabled slider nor cover the pointer are passed over.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        // A slider's own track and knob images belong to it.
        if (Slider* s = (*it)->getInParent<Slider>(); s && s->enabled())
            return usable(*s) ? s : nullptr;
        if (coversPointer(**it)) return nullptr;
    }
    return nullptr;
}

Slider* SliderControl::firstActive(engine::World& world) {
    for (Slider* s : world.findAll<Slider>())
        if (usable(*s)) return s;
    return nullptr;
}

void SliderControl::scroll(engine::World& world, Vec2 point, float notches) {
    Slider* s = sliderAt(world, point);
    if (!s) s = firstActive(world);
    if (!s || notches == 0) return;
    float step = (s->maxValue - s->minValue) / kStepsPerRange;
    // A range of 0 to 4 gives a step of 0.4, which rounds to 0; the minimum of 1 keeps the wheel
    // working.
    if (s->wholeNumbers) step = std::max(1.0f, std::round(step));
    // Forward moves the knob up (or right), whichever way the slider's values run.
    s->setValue(s->value + (s->reversed ? -step : step) * notches);
}

bool SliderControl::press(engine::World& world, Vec2 point) {
    Slider* s = sliderAt(world, point);
    // Assigned even when null, so a press elsewhere ends an earlier drag.
    dragged_ = s;
    if (s) setFromPoint(*s, point);
    return s != nullptr;
}

void SliderControl::drag(Vec2 point) {
    // Checked on each move: a slider disabled or hidden during the drag ends it, and only a new
    // press starts another.
    if (Slider* s = dragged_.get(); s && usable(*s) && s->object().activeInHierarchy())
        setFromPoint(*s, point);
    else
        dragged_.reset();
}

} // namespace render
