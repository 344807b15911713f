/*
 * Runs a world's particles once a frame in the Animate phase: emitters first add their bursts and
 * steady flow, then a single step ages, moves and drops particles, so a new one already moves in
 * the frame it is born. Each particle copies its settings at birth, so nothing that later happens
 * to its emitter reaches it. Emitters are held through Refs, and those gone null are cleared out
 * before the rest run.
 */
#include "engine/graphics/Particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color mixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Either way around 1 by up to `jitter`.
float jittered(Random& random, float value, float jitter) {
    return value * (1 + random.range(-jitter, jitter));
}

// A unit vector within `spreadDegrees` of `axis`, spread evenly over that cap of the sphere.
Vec3 withinCone(Random& random, Vec3 axis, float spreadDegrees) {
    float cosMax = std::cos(glm::radians(clampf(spreadDegrees, 0, 180)));
    // Equal steps of height on a unit sphere cover equal areas, so a uniform z spreads evenly
    // where a uniform angle would crowd the axis. A spread of 30 draws z from about 0.866 to 1;
    // 180 draws from -1 to 1, the whole sphere.
    float z = random.range(cosMax, 1.0f);
    float around = random.range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 local{r * std::cos(around), r * std::sin(around), z};
    Vec3 a = glm::normalize(axis);
    // An axis close to vertical would make the cross product with +Y vanish, so +X takes over
    // there.
    Vec3 helper = std::fabs(a.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 x = glm::normalize(glm::cross(helper, a));
    Vec3 y = glm::cross(a, x);
    return local.x * x + local.y * y + local.z * a;
}

} // namespace

Color Particle::color() const {
    return mixColor(startColor, endColor, clampf(life(), 0, 1));
}

float Particle::size() const {
    return startSize + (endSize - startSize) * clampf(life(), 0, 1);
}

Particles::Particles(World& world) : world_(world) {
    world.onPhase(FramePhase::Animate, [this] {
        runEmitters();
        step(world_.deltaTime(), float(world_.clock().realDelta));
    });
}

void Particles::attach(ParticleEmitter& emitter) {
    // Detaching first keeps an emitter listed once, however often it is attached.
    detach(emitter);
    emitters_.emplace_back(&emitter);
}

void Particles::detach(const ParticleEmitter& emitter) {
    std::erase_if(emitters_,
                  [&](const Ref<ParticleEmitter>& e) { return !e || e.get() == &emitter; });
}

void Particles::runEmitters() {
    std::erase_if(emitters_, [](const Ref<ParticleEmitter>& e) { return !e; });
    // Emitting may not add emitters, but keep to a copy all the same.
    std::vector<Ref<ParticleEmitter>> live = emitters_;
    for (const Ref<ParticleEmitter>& ref : live) {
        ParticleEmitter& e = *ref;
        if (!e.isActiveAndEnabled()) continue;
        if (e.burstDue_) {
            e.burstDue_ = false;
            emit(e, e.burst);
        }
        if (e.rate > 0) {
            float step = e.realTime ? float(world_.clock().realDelta) : world_.deltaTime();
            // At 20 a second and 60 frames a second this adds a third of a particle a frame, so
            // about every third frame emits one and the rest is carried over.
            e.owed_ += e.rate * step;
            int whole = int(e.owed_);
            e.owed_ -= float(whole);
            emit(e, whole);
        }
    }
}

void Particles::emit(const ParticleEmitter& e, int count) {
    if (count <= 0) return;
    Random& random = random_;
    const SceneObject& o = e.object();
    Vec3 origin = o.position();
    // A zero direction has no length to normalise in withinCone, so it falls back to straight up.
    Vec3 axis = o.rotation() * (glm::length(e.direction) > 0 ? e.direction : Vec3(0, 1, 0));
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        if (e.radius > 0)
            p.position += withinCone(random, axis, 180) * random.range(0.0f, e.radius);
        // Jitter above 1 could turn the speed negative and send the particle backwards; it stays
        // at rest instead.
        p.velocity = withinCone(random, axis, e.spread) *
                     std::max(0.0f, jittered(random, e.speed, e.speedJitter));
        p.lifetime = std::max(0.01f, jittered(random, e.lifetime, e.lifetimeJitter));
        p.gravity = e.gravity;
        p.drag = std::max(0.0f, e.drag);
        p.startColor = e.startColor;
        p.endColor = e.endColor;
        p.startSize = e.startSize;
        p.endSize = e.endSize;
        p.realTime = e.realTime;
        particles_.push_back(p);
    }
}

void Particles::step(float gameStep, float realStep) {
    for (Particle& p : particles_) {
        float dt = p.realTime ? realStep : gameStep;
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        // A long frame with strong drag stops the particle rather than reversing it: drag 3 over
        // 0.5 s would give a factor of -0.5.
        p.velocity *= std::max(0.0f, 1 - p.drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

} // namespace engine
