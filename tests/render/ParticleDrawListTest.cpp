// The effects pass's list: every visible particle once, farthest first so soft edges blend over
// what lies behind, nothing faded out or beyond the far clip.
#include "render/effects/ParticleDrawList.h"

#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/Particles.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(ParticleDrawList, ListsVisibleParticlesFarthestFirst) {
    testing_support::TestWorld w;
    auto puff = [&](Vec3 at, float alpha) {
        engine::SceneObject& o = w->create("Puff");
        o.setPosition(at);
        auto& e = o.add<engine::ParticleEmitter>();
        e.burst = 1;
        e.speed = 0;
        e.startColor = e.endColor = {1, 1, 1, alpha};
    };
    puff({0, 0, 10}, 1);
    puff({0, 0, 50}, 1);
    puff({0, 0, 30}, 0);   // faded out
    puff({0, 0, 5000}, 1); // beyond the far clip
    puff({0, 0, 20}, 1);
    w.step();
    render::ParticleDrawList list;
    list.collect(w.world(), Vec3(0), 1000);
    ASSERT_EQ(list.instances().size(), 3u);
    EXPECT_FLOAT_EQ(list.instances()[0].centreAndSize.z, 50);
    EXPECT_FLOAT_EQ(list.instances()[1].centreAndSize.z, 20);
    EXPECT_FLOAT_EQ(list.instances()[2].centreAndSize.z, 10);
}

} // namespace
