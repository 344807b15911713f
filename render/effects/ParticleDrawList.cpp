/*
 * Picks the particles worth drawing and orders them from far to near for blending. Both vectors
 * are cleared and refilled on each call, so the list from instances() holds only until the next
 * collect.
 */
#include "render/effects/ParticleDrawList.h"

#include "engine/graphics/Particles.h"

#include <algorithm>

namespace render {

void ParticleDrawList::collect(const engine::World& world, engine::Vec3 eye, float farClip) {
    instances_.clear();
    sorted_.clear();
    const auto* particles = world.findSystem<engine::Particles>();
    if (!particles) return;
    float far2 = farClip * farClip;
    for (const engine::Particle& p : particles->particles()) {
        engine::Color c = p.color();
        float size = p.size();
        if (c.a <= 0 || size <= 0) continue;
        engine::Vec3 d = p.position - eye;
        float distance2 = glm::dot(d, d);
        // Squared distances compare the same way and need no root: with a far clip of 100, a
        // particle 120 away has 14400 against 10000 and is skipped.
        if (distance2 > far2) continue;
        sorted_.push_back({distance2, {engine::Vec4(p.position, size), c}});
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    instances_.reserve(sorted_.size());
    for (const auto& s : sorted_)
        instances_.push_back(s.second);
}

} // namespace render
