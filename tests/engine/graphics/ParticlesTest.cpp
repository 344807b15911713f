// Particle emitters: bursts on activation, steady rates, motion, fading, and particles that
// outlive their emitter.
#include "engine/graphics/Particles.h"
#include "engine/graphics/ParticleEmitter.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ParticlesTest : ::testing::Test {
    testing_support::TestWorld w;
    // Bound through w, so it must stay declared after it: members are initialised in the order
    // they are declared.
    Particles& particles = w->system<Particles>();

    // Jitter is off so that speed and lifetime are exact. Tests change the returned emitter before
    // the first step, which is when the burst leaves.
    ParticleEmitter& emitter(Vec3 at = Vec3(0)) {
        SceneObject& o = w->create("Puff");
        o.setPosition(at);
        auto& e = o.add<ParticleEmitter>();
        e.burst = 10;
        e.speed = 2;
        e.speedJitter = 0;
        e.lifetime = 1;
        e.lifetimeJitter = 0;
        return e;
    }
};

TEST_F(ParticlesTest, ABurstLeavesWhereTheEmitterWasPutAlongItsConeAndDiesOnTime) {
    ParticleEmitter& e = emitter({0, 5, 0});
    e.direction = {0, 0, 1};
    e.spread = 20;
    e.object().setPosition({3, 5, 0}); // moved after it was made: the burst follows
    w.step();
    ASSERT_EQ(particles.particles().size(), 10u);
    for (const Particle& p : particles.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4f);
        // An angle of at most 20 degrees is the same as a dot product of at least cos 20, about
        // 0.94.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(0, 0, 1)),
                  std::cos(glm::radians(20.0f)) - 1e-4f);
        // Leaves room for the little way a particle at speed 2 may have moved within the first
        // step.
        EXPECT_LT(glm::distance(p.position, Vec3(3, 5, 0)), 0.1f);
    }
    w.runFor(0.9);
    EXPECT_EQ(particles.particles().size(), 10u);
    w.runFor(0.2);
    EXPECT_TRUE(particles.particles().empty()) << "a lifetime of 1 s";
}

TEST_F(ParticlesTest, GravityPullsDragSlowsAndColourAndSizeFadeOverLife) {
    ParticleEmitter& e = emitter();
    e.burst = 1;
    e.spread = 0;
    e.direction = {1, 0, 0};
    e.gravity = 10;
    e.drag = 0.5f;
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 0};
    e.startSize = 1;
    e.endSize = 3;
    w.step();
    // Half of the one-second life. Size is then 1 + (3 - 1) x 0.5 = 2, and red and alpha are
    // halfway from 1 to 0. Gravity alone would give a fall of 5, so the bound of 4 allows for
    // drag.
    w.runFor(0.5);
    ASSERT_EQ(particles.particles().size(), 1u);
    const Particle& p = particles.particles()[0];
    EXPECT_LT(p.velocity.y, -4) << "falling";
    EXPECT_LT(p.velocity.x, 2 * 0.8f) << "slowed";
    EXPECT_NEAR(p.life(), 0.5f, 0.02f);
    EXPECT_NEAR(p.size(), 2, 0.05f);
    EXPECT_NEAR(p.color().r, 0.5f, 0.02f);
    EXPECT_NEAR(p.color().a, 0.5f, 0.02f);
}

TEST_F(ParticlesTest, ParticlesOutliveTheirEmitterAndRealTimeOnesIgnoreSlowMotion) {
    ParticleEmitter& slow = emitter();
    ParticleEmitter& flash = emitter();
    flash.realTime = true;
    w.step();
    // Destroyed after the step, so both bursts have already left.
    w->destroy(slow.object());
    w->destroy(flash.object());
    // 1.1 s of running is about 0.011 s of game time. The real-time burst passes its lifetime of 1
    // s while the other has barely aged.
    w->setTimeScale(0.01);
    w.runFor(1.1);
    EXPECT_EQ(particles.particles().size(), 10u) << "only the game-time burst is left";
    for (const Particle& p : particles.particles())
        EXPECT_FALSE(p.realTime);
}

TEST_F(ParticlesTest, ASteadyRateEmitsWhileActiveAndNothingOnceOff) {
    ParticleEmitter& e = emitter();
    e.burst = 0;
    e.rate = 30;
    // Longer than the whole test, so the count changes by emission alone.
    e.lifetime = 10;
    w.runFor(1);
    EXPECT_NEAR(double(particles.particles().size()), 30, 1);
    e.object().setActive(false);
    w.runFor(1);
    EXPECT_NEAR(double(particles.particles().size()), 30, 1);
    e.object().setActive(true);
    // No step follows, so emit() must add its five at once: 30 + 5 = 35. Switching on again adds
    // nothing, as burst is 0.
    e.emit(5);
    EXPECT_NEAR(double(particles.particles().size()), 35, 1);
}

} // namespace
} // namespace engine
