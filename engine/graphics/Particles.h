#pragma once
// Every live particle of a world, moved once a frame (FramePhase::Animate) on game time, or
// on real time for those that ask, and dropped at the end of its life. The renderer draws
// particles() as camera-facing discs. Emitters hand their bursts over here.
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/graphics/ParticleEmitter.h"

#include <vector>

namespace engine {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float gravity = 0;
    float drag = 0;
    Color startColor, endColor;
    float startSize = 0, endSize = 0;
    bool realTime = false;

    float life() const { return lifetime > 0 ? age / lifetime : 1; } // 0 born .. 1 gone
    Color color() const;
    float size() const;
};

class Particles : public WorldSystem {
public:
    explicit Particles(World& world);

    const std::vector<Particle>& particles() const { return particles_; }
    // Sprays `count` particles as `emitter` says, from where its object is now.
    void emit(const ParticleEmitter& emitter, int count);
    // Ages and moves every particle by its clock's step and drops the dead.
    void step(float gameStep, float realStep);

    // --- used by ParticleEmitter ---
    void attach(ParticleEmitter& emitter);
    void detach(const ParticleEmitter& emitter);

private:
    void runEmitters();

    World& world_;
    // Its own stream: effects never shift the game's random draws (a seeded run stays as it was).
    Random random_{0x5EED};
    std::vector<Particle> particles_;
    std::vector<Ref<ParticleEmitter>> emitters_;
};

} // namespace engine
