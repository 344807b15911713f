#pragma once
// Sprays small particles from its object: a burst when it becomes active, and a steady rate
// while it stays so. The particles belong to the world's Particles, not to the emitter, so a
// burst plays out its lifetime even when the emitter's object is destroyed at once (a blood
// spray, a puff of dust, a muzzle flash).
//
// Each particle leaves the object's position (within `radius`) along the object's `direction`
// turned by up to `spread` degrees, at `speed` (give or take `speedJitter`), falls with
// `gravity`, slows with `drag`, and fades from its start to its end colour and size over its
// lifetime (give or take `lifetimeJitter`).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    int burst = 20;               // particles at activation
    float rate = 0;               // particles per second afterwards
    float lifetime = 1;           // seconds
    float lifetimeJitter = 0.25f; // fraction of the lifetime, either way
    float speed = 2;              // metres per second
    float speedJitter = 0.5f;     // fraction of the speed, either way
    Vec3 direction{0, 1, 0};      // in the object's space
    float spread = 30;            // degrees around `direction`; 180 sprays every way
    float radius = 0;             // metres around the object's position
    float gravity = 0;            // metres per second squared, downwards
    float drag = 0;               // fraction of the speed lost per second
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f; // metres across
    float endSize = 0.2f;
    // Moves on real time, unslowed by the time scale (a muzzle flash stays a flash).
    bool realTime = false;

    // Sprays `count` particles now.
    void emit(int count);

    void onEnable() override;
    void onDisable() override;

private:
    friend class Particles;
    bool burstDue_ = false;
    float owed_ = 0; // fraction of a particle carried over between frames of steady emission
};

} // namespace engine
