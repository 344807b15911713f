#include "game/hud/EdgeMarkers.h"

#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kLensShare = 0.97f;    // of half the screen height: the scope's lens
constexpr float kSpacing = 64;         // canvas pixels between two markers' centres
constexpr std::size_t kMostShown = 16; // more than any level sends at once

// Slides `place` along the screen's edge until it keeps clear of the markers already placed
// and of the `blocked` rectangles; `footprint` is the marker's own, around its place.
engine::Vec2 clearOf(engine::Vec2 place, const std::vector<engine::Vec2>& taken,
                     const engine::Rect& footprint, const std::vector<engine::Rect>& blocked,
                     engine::Vec2 canvas) {
    bool onSide = std::fabs(place.x - canvas.x * 0.5f) >=
                  std::fabs(place.y - canvas.y * 0.5f) * canvas.x / canvas.y;
    engine::Vec2 step = onSide ? engine::Vec2(0, place.y > canvas.y * 0.5f ? -kSpacing : kSpacing)
                               : engine::Vec2(place.x > canvas.x * 0.5f ? -kSpacing : kSpacing, 0);
    for (int tries = 0; tries < 16; ++tries) {
        bool crowded = false;
        for (engine::Vec2 other : taken)
            crowded = crowded || glm::distance(other, place) < kSpacing;
        const engine::Rect at{place + footprint.min, place + footprint.max};
        for (const engine::Rect& widget : blocked)
            crowded = crowded || at.overlaps(widget);
        if (!crowded) break;
        place += step;
    }
    return place;
}

// The rectangle a marker covers around its centre: its own and its children's (the label).
engine::Rect footprintOf(const engine::SceneObject& shape) {
    const auto* own = shape.get<engine::RectTransform>();
    if (!own) return {};
    const engine::Rect r = own->rect();
    const engine::Vec2 centre = r.center();
    engine::Rect all{r.min - centre, r.max - centre};
    for (const engine::SceneObject* child : shape.children())
        if (const auto* part = child->get<engine::RectTransform>()) {
            const engine::Rect c = part->rect();
            all.min = glm::min(all.min, c.min - centre);
            all.max = glm::max(all.max, c.max - centre);
        }
    return all;
}
} // namespace

std::optional<engine::Vec2> EdgeMarkers::placeFor(engine::Vec3 viewport, engine::Vec2 canvas,
                                                  float margin, bool scoped) {
    bool ahead = viewport.z > 0;
    if (ahead && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1)
        return std::nullopt;
    engine::Vec2 d = (engine::Vec2(viewport) - 0.5f) * canvas;
    if (!ahead) d = -d; // behind the camera the projection mirrors
    if (glm::dot(d, d) < 1e-6f) d = {0, -1};
    engine::Vec2 centre = canvas * 0.5f;
    engine::Vec2 room = glm::max(centre - margin, engine::Vec2(1));
    float reach = std::min(std::fabs(d.x) > 0 ? room.x / std::fabs(d.x) : INFINITY,
                           std::fabs(d.y) > 0 ? room.y / std::fabs(d.y) : INFINITY);
    engine::Vec2 onEdge = centre + d * reach;
    if (!scoped) return onEdge;
    // Beside the lens, in the middle of the black on the animal's side.
    float lens = centre.y * kLensShare;
    float side = (centre.x - lens) * 0.5f + lens;
    return engine::Vec2(centre.x + (d.x < 0 ? -side : side), onEdge.y);
}

engine::SceneObject* EdgeMarkers::marker(engine::World& world, engine::SceneObject* shape,
                                         std::size_t index) {
    while (markers_.size() <= index) {
        if (!shape) return nullptr;
        engine::SceneObject& copy =
            world.instantiate(*shape, std::nullopt, std::nullopt, shape->parent());
        markers_.emplace_back(&copy);
    }
    return markers_[index].get();
}

void EdgeMarkers::show(engine::World& world, const engine::Camera* camera,
                       engine::SceneObject* shape, const std::vector<engine::Vec3>& points,
                       const Look& look) {
    std::erase_if(markers_, [](const engine::Ref<engine::SceneObject>& m) { return !m; });
    engine::Vec2 canvas = world.system<engine::Ui>().canvasSize();
    std::size_t shown = 0;
    std::vector<engine::Vec2> taken;
    std::vector<engine::Rect> blocked;
    if (look.keepClear)
        for (const auto& widget : *look.keepClear)
            if (widget && widget->activeInHierarchy())
                if (const auto* rt = widget->get<engine::RectTransform>())
                    blocked.push_back(rt->rect());
    const engine::Rect footprint = shape ? footprintOf(*shape) : engine::Rect{};
    if (camera && camera->isActiveAndEnabled()) {
        const engine::Vec3 eye = camera->object().position();
        struct OutOfView {
            float metres;
            engine::Vec2 place;
        };
        std::vector<OutOfView> out;
        for (engine::Vec3 at : points)
            if (auto place =
                    placeFor(camera->worldToViewport(at), canvas, look.margin, look.scoped))
                out.push_back({glm::distance(eye, at), *place});
        // Only the nearest get a marker: a crowd of them tells a player nothing, and each one
        // placed is checked against all placed before it.
        const std::size_t kept = std::min(out.size(), kMostShown);
        std::partial_sort(
            out.begin(), out.begin() + std::ptrdiff_t(kept), out.end(),
            [](const OutOfView& a, const OutOfView& b) { return a.metres < b.metres; });
        out.resize(kept);
        for (const OutOfView& o : out) {
            const engine::Vec2 place = clearOf(o.place, taken, footprint, blocked, canvas);
            taken.push_back(place);
            engine::SceneObject* m = marker(world, shape, shown);
            if (!m) break;
            ++shown;
            m->setActive(true);
            if (auto* rt = m->get<engine::RectTransform>()) {
                rt->anchorMin = rt->anchorMax = engine::Vec2(0);
                rt->anchoredPosition = place;
            }
            if (auto* label = m->getInChildren<engine::Text>()) {
                // Clamped first: a far-flung camera must not overflow the whole metres shown.
                float metres = std::min(o.metres, 1e9f);
                label->setText(std::to_string(static_cast<long long>(metres)) + "m");
            }
        }
    }
    for (std::size_t i = shown; i < markers_.size(); ++i)
        if (engine::SceneObject* m = markers_[i].get()) m->setActive(false);
}

} // namespace game
