/*
 * Checks body ids and poses in PhysicsWorld without a single simulation step, so each change must
 * show in the queries made directly after it. One test reuses a removed body's slot and expects
 * the old id to stay invalid; the other follows a body whose shape sits off its position through a
 * turn, a move while disabled and its return.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/VecExpect.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BodyIds, IdsOfRemovedBodiesStayStaleWhenTheirSlotIsReused) {
    PhysicsWorld world;
    const BodyId first = world.addBody({.user = 1});
    world.removeBody(first);
    world.removeBody(first); // a second removal of the same body is harmless
    const BodyId second = world.addBody({.user = 2});

    // Both ids carry the same index, so code that compared only the index would take the new body
    // for the removed one.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.contains(first));
    EXPECT_TRUE(world.contains(second));
    EXPECT_FALSE(world.contains(BodyId{}));
    EXPECT_THROW(world.transform(first), std::out_of_range);
    EXPECT_THROW(world.setEnabled(first, false), std::out_of_range);
    EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0})->user, 2u);
}

TEST(BodyIds, BoundsAndTransformFollowTheCentreOffset) {
    PhysicsWorld world;
    const glm::quat quarterAboutY = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    const BodyId body = world.addBody({.shape = BoxShape{{2.0f, 0.5f, 1.0f}},
                                       .position = {10, 0, 0},
                                       .rotation = quarterAboutY,
                                       .centre = {3, 1, 0}});
    // A quarter turn about Y takes the centre's +X to -Z and swaps the box's X and Z extents.
    const Bounds bounds = world.bounds(body);
    // The centre (3, 1, 0) turns into (0, 1, -3) and is added to the position, giving (10, 1, -3);
    // the half extents (2, 0.5, 1) double to 4 x 1 x 2 and end up as 2 x 1 x 4.
    EXPECT_TRUE(vecNear(bounds.center(), {10, 1, -3}, 1e-4f));
    EXPECT_TRUE(vecNear(bounds.max - bounds.min, {2, 1, 4}, 1e-4f));
    EXPECT_TRUE(vecNear(world.transform(body).position, {10, 0, 0}, 1e-4f));

    world.setEnabled(body, false);
    world.setTransform(body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(vecNear(world.bounds(body).center(), {3, 1, 0}, 1e-4f)) << "disabled bodies move";
    EXPECT_FALSE(world.raycast({3, 10, 0}, {0, -1, 0}).has_value());
    world.setEnabled(body, true);
    EXPECT_TRUE(world.raycast({3, 10, 0}, {0, -1, 0}).has_value());
}

} // namespace
} // namespace engine
