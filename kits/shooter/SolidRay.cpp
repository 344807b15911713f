/*
 * Finds the first hit a caller accepts by casting again from just beyond each rejected one.
 * solidHit() is that search with a filter for solid colliders outside the caster's body.
 * aimPointOf() casts no ray; it joins collider boxes to find a point to aim at.
 */
#include "kits/shooter/SolidRay.h"

#include "engine/physics/Collider.h"

namespace kits {

namespace {
// Bounds the search: after this many rejected hits the answer is no hit.
constexpr int kMostSteps = 32;
// Without this gap the next ray could start on the rejected surface and meet it again.
constexpr float kStepPast = 0.01f;
} // namespace

std::optional<engine::RaycastHit> firstAccepted(engine::Physics& physics, engine::Vec3 origin,
                                                engine::Vec3 direction, float maxDistance,
                                                const HitFilter& accept) {
    engine::Vec3 dir = glm::normalize(direction);
    float travelled = 0;
    for (int i = 0; i < kMostSteps && travelled < maxDistance; ++i) {
        auto hit = physics.raycast(origin + dir * travelled, dir, maxDistance - travelled);
        if (!hit || !hit->collider) return std::nullopt;
        // Each ray measures from its own start. After a rejection at 2, the next starts at 2.01,
        // and a hit 3 further on is reported at 5.01.
        hit->distance += travelled;
        if (accept(*hit)) return hit;
        travelled = hit->distance + kStepPast;
    }
    return std::nullopt;
}

std::optional<engine::RaycastHit> solidHit(engine::Physics& physics, engine::Vec3 origin,
                                           engine::Vec3 direction, float maxDistance,
                                           const engine::SceneObject* ignore) {
    return firstAccepted(physics, origin, direction, maxDistance, [&](const engine::RaycastHit& h) {
        const engine::SceneObject& o = h.collider->object();
        return !h.collider->isTrigger && !(ignore && (&o == ignore || o.isDescendantOf(*ignore)));
    });
}

engine::Vec3 aimPointOf(const engine::SceneObject& target) {
    std::vector<engine::Collider*> colliders;
    for (auto& c : target.components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get()))
            colliders.push_back(collider);
    if (colliders.empty()) target.getAllInChildren(colliders);
    bool any = false;
    engine::Vec3 lo{0}, hi{0};
    for (engine::Collider* c : colliders) {
        if (!c->isActiveAndEnabled()) continue;
        engine::Bounds b = c->bounds();
        // The first box sets the corners; joining it with the initial zeros would drag the centre
        // towards the world origin.
        lo = any ? glm::min(lo, b.min) : b.min;
        hi = any ? glm::max(hi, b.max) : b.max;
        any = true;
    }
    return any ? (lo + hi) * 0.5f : target.position();
}

} // namespace kits
