#include "engine/graphics/ParticleEmitter.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/graphics/Particles.h"

namespace engine {

namespace {
const bool particleEmitterRegistered =
    reflect<ParticleEmitter>("ParticleEmitter")
        .field("burst", &ParticleEmitter::burst)
        .field("rate", &ParticleEmitter::rate)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("lifetimeJitter", &ParticleEmitter::lifetimeJitter)
        .field("speed", &ParticleEmitter::speed)
        .field("speedJitter", &ParticleEmitter::speedJitter)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("radius", &ParticleEmitter::radius)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("realTime", &ParticleEmitter::realTime)
        .op("Emit", &ParticleEmitter::emit)
        .done();
} // namespace

void ParticleEmitter::emit(int count) {
    world().system<Particles>().emit(*this, count);
}

// The burst waits for the frame's particle step, so that an emitter placed right after it was
// made (a template copied, then moved) sprays from where it was put.
void ParticleEmitter::onEnable() {
    burstDue_ = burst > 0;
    owed_ = 0;
    world().system<Particles>().attach(*this);
}

void ParticleEmitter::onDisable() {
    if (Particles* p = world().findSystem<Particles>()) p->detach(*this);
}

} // namespace engine
