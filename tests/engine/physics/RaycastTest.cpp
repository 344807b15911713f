/*
 * Casts rays into small physics worlds and checks which body is met, how far along, at what point
 * and with what surface normal. The fixture's tests share one row of boxes and tell them apart by
 * user number or body id; the others build a world of their own. No test steps the world, so
 * adding, moving, disabling or removing a body has to show in the very next ray. Expected
 * distances are worked out by hand from centres and half extents.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/VecExpect.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

const glm::vec3 kAlongX{1.0f, 0.0f, 0.0f};

// Three boxes on the +X axis, added far to near so that "first found" cannot pass for nearest.
class RaycastScene : public ::testing::Test {
protected:
    // The half extent is 0.5, so a ray from the origin meets the box at x - 0.5: the one at 5 is
    // hit at 4.5.
    BodyId addBox(float x, bool trigger, int layer, std::uint64_t user) {
        return world.addBody({.shape = BoxShape{glm::vec3(0.5f)},
                              .trigger = trigger,
                              .layer = layer,
                              .user = user,
                              .position = {x, 0.0f, 0.0f}});
    }

    // Declared before the ids: members are initialized in order, and each id's initializer already
    // adds a body to this world.
    PhysicsWorld world;
    BodyId far = addBox(20.0f, false, 1, 3);
    BodyId solid = addBox(10.0f, false, 0, 2);
    BodyId trigger = addBox(5.0f, true, 3, 1);
};

TEST_F(RaycastScene, ReturnsTheNearestBodyThatPassesTheFilters) {
    struct Case {
        const char* name;
        bool triggerGone;
        std::uint32_t layerMask;
        float maxDistance;
        // Zero is free to mean a miss because the boxes carry 1 to 3, counted from the nearest.
        std::uint64_t expectedUser; // 0: nothing hit
        float expectedDistance;
    };
    const float unlimited = std::numeric_limits<float>::infinity();
    // A layer passes when its bit is set in the mask. Clearing bit 3 drops the trigger and leaves
    // the box at 10, hit at 9.5; bit 1 alone leaves the one at 20, hit at 19.5. The two length
    // cases lie on either side of that 9.5.
    const Case cases[] = {
        {"trigger is nearest", false, kAllLayers, unlimited, 1, 4.5f},
        {"disabled trigger is skipped", true, kAllLayers, unlimited, 2, 9.5f},
        {"mask skips the trigger's layer", false, ~(1u << 3), unlimited, 2, 9.5f},
        {"mask of the far box only", false, 1u << 1, unlimited, 3, 19.5f},
        {"too short to reach", true, kAllLayers, 9.0f, 0, 0.0f},
        {"just long enough", true, kAllLayers, 9.6f, 2, 9.5f},
        {"empty mask", false, 0u, unlimited, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in both directions, since the cases share one world and a trigger disabled by one
        // must be back for the next.
        world.setEnabled(trigger, !c.triggerGone);
        const auto hit = world.raycast({0.0f, 0.0f, 0.0f}, kAlongX, c.maxDistance, c.layerMask);
        if (c.expectedUser == 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->user, c.expectedUser);
        EXPECT_NEAR(hit->distance, c.expectedDistance, 2e-3f);
        EXPECT_TRUE(vecNear(hit->point, {c.expectedDistance, 0.0f, 0.0f}, 2e-3f));
        EXPECT_TRUE(vecNear(hit->normal, {-1.0f, 0.0f, 0.0f}, 1e-3f));
    }
}

TEST_F(RaycastScene, NamesTheBodyAndForgetsRemovedOnes) {
    EXPECT_EQ(world.raycast({0.0f, 0.0f, 0.0f}, kAlongX)->body, trigger);
    world.removeBody(trigger);
    EXPECT_EQ(world.raycast({0.0f, 0.0f, 0.0f}, kAlongX)->body, solid);
}

TEST_F(RaycastScene, SeesATeleportedBodyBeforeAnyStep) {
    // The near face moves to 1.5, in front of the trigger's 4.5. A ray using the old bounds would
    // still name the trigger.
    world.setTransform(solid, {2.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto hit = world.raycast({0.0f, 0.0f, 0.0f}, kAlongX);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, solid);
    EXPECT_NEAR(hit->distance, 1.5f, 2e-3f);
}

TEST_F(RaycastScene, SkipsTheBodyTheRayStartsIn) {
    // A camera inside its own player's capsule must see past it.
    const auto hit = world.raycast({10.0f, 0.0f, 0.0f}, kAlongX);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, far);
}

// The near face is at 50000 - 5 = 49995. The tolerance is wider here because floats of that size
// are about 0.004 apart.
TEST(Raycast, UnlimitedRaysReachFarBodies) {
    PhysicsWorld world;
    world.addBody({.shape = BoxShape{glm::vec3(5.0f)}, .position = {50000.0f, 0.0f, 0.0f}});
    const auto hit = world.raycast({0.0f, 0.0f, 0.0f}, kAlongX);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 49995.0f, 0.1f);
    EXPECT_FALSE(world.raycast({0.0f, 0.0f, 0.0f}, kAlongX, 1000.0f).has_value());
}

// Neither a zero vector nor one holding NaN can be normalized, so the answer must be a miss and
// not a hit with meaningless numbers.
TEST(Raycast, RejectsRaysWithoutADirection) {
    PhysicsWorld world;
    world.addBody({.shape = SphereShape{1.0f}});
    EXPECT_FALSE(world.raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}).has_value());
    EXPECT_FALSE(world.raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, NAN}).has_value());
}

// Each shape's size, placement, centre offset and rotation, read through where a ray meets it.
TEST(Raycast, HitsEachShapeWhereItsSurfaceIs) {
    struct Case {
        const char* name;
        BodyDesc body;
        glm::vec3 origin;
        glm::vec3 direction;
        std::optional<float> distance; // empty: a miss
        // Has a default so that a case expecting a miss can leave it out.
        glm::vec3 normal{0.0f};
    };
    // Turns the box's long half extent from Z to Y, so its near face is at 10 - 1 = 9; unturned it
    // would be at 7.
    const glm::quat quarterAboutX = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    // Turns the centre offset from -2 to +2 along Z: the box sits at 12 and is met at 11.5, where
    // an unturned offset would give 7.5.
    const glm::quat halfAboutY = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    // Rises one metre per row (along Z); 2 m apart, so the slope is 0.5.
    const HeightFieldShape slope{3, 3, {2.0f, 2.0f}, {0, 0, 0, 1, 1, 1, 2, 2, 2}};
    // The capsule's cap centre is at 1.5 - 0.5 = 1.0. A ray at 1.4 passes 0.4 above it and meets
    // the cap 0.3 before its middle, at 9.7. The plane's ray has a direction longer than 1, yet
    // the distance must come back in world units: one down and one across is the square root of 2.
    const Case cases[] = {
        {"sphere",
         {.shape = SphereShape{1.0f}, .position = {0, 0, 10}},
         {0, 0, 0},
         {0, 0, 1},
         9.0f,
         {0, 0, -1}},
        {"capsule height counts its caps",
         {.shape = CapsuleShape{0.5f, 3.0f}, .position = {0, 0, 10}},
         {0, 1.4f, 0},
         {0, 0, 1},
         9.7f,
         {0, 0.8f, -0.6f}},
        {"rotated box",
         {.shape = BoxShape{{1, 1, 3}}, .position = {0, 0, 10}, .rotation = quarterAboutX},
         {0, 0, 0},
         {0, 0, 1},
         9.0f,
         {0, 0, -1}},
        {"centre offset turns with the body",
         {.shape = BoxShape{glm::vec3(0.5f)},
          .position = {0, 0, 10},
          .rotation = halfAboutY,
          .centre = {0, 0, -2}},
         {0, 0, 0},
         {0, 0, 1},
         11.5f,
         {0, 0, -1}},
        {"plane, slanted ray of any length",
         {.shape = PlaneShape{}, .position = {0, -1, 0}},
         {0, 0, 0},
         {3, -3, 0},
         std::sqrt(2.0f),
         {0, 1, 0}},
        {"height field between samples",
         {.shape = slope, .position = {10, 0, 10}},
         {12, 10, 13},
         {0, -1, 0},
         8.5f,
         glm::normalize(glm::vec3(0, 1, -0.5f))},
        {"height field ends at its grid",
         {.shape = slope, .position = {10, 0, 10}},
         {9.5f, 10, 13},
         {0, -1, 0},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that one shape cannot stand in another's ray.
        PhysicsWorld world;
        world.addBody(c.body);
        const auto hit = world.raycast(c.origin, c.direction);
        if (!c.distance) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, *c.distance, 2e-3f);
        EXPECT_TRUE(
            vecNear(hit->point, c.origin + glm::normalize(c.direction) * *c.distance, 2e-3f));
        EXPECT_TRUE(vecNear(hit->normal, c.normal, 1e-2f));
    }
}

} // namespace
} // namespace engine
