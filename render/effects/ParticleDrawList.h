#pragma once
// What the effects pass draws this frame: one camera-facing disc per live particle of the
// world (engine::Particles), nearest last so that soft edges blend over what lies behind.
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <vector>

namespace render {

struct ParticleInstance {
    engine::Vec4 centreAndSize; // world position, size across in metres
    engine::Color color;
};

class ParticleDrawList {
public:
    // Particles of `world` seen from `eye`, within `farClip`.
    void collect(const engine::World& world, engine::Vec3 eye, float farClip);
    const std::vector<ParticleInstance>& instances() const { return instances_; }

private:
    std::vector<ParticleInstance> instances_;
    std::vector<std::pair<float, ParticleInstance>> sorted_;
};

} // namespace render
