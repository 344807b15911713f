/*
 * Checks the walking of an agent directly on a mesh, with no scene or world: each test builds a
 * mesh from plain geometry, warps an agent onto it, sets a destination and advances it in steps of
 * a sixtieth of a second. The agent has to be warped first, as its path starts from where it
 * stands. Travel time, distance left, clearance of walls and height above the ground are then
 * compared with values worked out from the geometry itself.
 */
#include "engine/navigation/NavAgentMotion.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The expectation only records a build error, so the throw is what ends the test when there is no
// mesh to return. The mesh is moved out of the result.
NavMesh buildOrFail(const NavGeometry& ground, std::span<const NavObstacle> obstacles = {}) {
    NavMeshBuildResult built = NavMesh::build(NavMeshSettings{}, ground, obstacles);
    EXPECT_EQ(built.error, "");
    if (!built.mesh) throw std::runtime_error(built.error);
    return std::move(*built.mesh);
}

// Steps until the agent arrives; returns the number of frames, or -1 past the limit.
int framesToArrive(NavAgentMotion& agent, const NavMesh& mesh, int limit) {
    // Arrival is looked at after each advance, so even an agent that is already there counts one
    // frame.
    for (int frame = 1; frame <= limit; ++frame) {
        agent.advance(mesh, kDt);
        if (agent.arrived()) return frame;
    }
    return -1;
}

TEST(NavAgentMotion, ReachesItsStopInPathLengthOverSpeedWithinAFrame) {
    const NavMesh mesh = buildOrFail(NavGeometry::flatGround({0, 0}, {60, 60}, 0));
    for (float stopping : {0.0f, 2.5f}) {
        SCOPED_TRACE(stopping);
        NavAgentMotion agent;
        agent.speed = 4.0f;
        agent.stoppingDistance = stopping;
        ASSERT_TRUE(agent.warp(mesh, {5, 0, 5}));
        ASSERT_EQ(agent.setDestination(mesh, {50, 0, 35}), NavPathStatus::Complete);
        const float length = agent.remainingDistance();
        EXPECT_NEAR(length, std::hypot(45.0f, 30.0f), 0.05f);

        const int frames = framesToArrive(agent, mesh, 100000);
        // The path is about 54.08 m long. At 4 m/s that takes 13.52 s, or 811.25 frames, so the
        // agent arrives in frame 812; stopping 2.5 m short takes 773.75, so frame 774. Hence the
        // allowance of one whole frame above the expected time and none below it, bar rounding.
        const float expected = (length - stopping) / agent.speed;
        EXPECT_GE(frames * kDt, expected - 1e-4f);
        EXPECT_LE(frames * kDt, expected + kDt + 1e-4f);
        EXPECT_NEAR(agent.remainingDistance(), stopping, 1e-3f);
        EXPECT_NEAR(glm::distance(agent.position(), glm::vec3(50, 0, 35)), stopping, 0.25f);

        // Once there it stays put.
        const glm::vec3 stopped = agent.position();
        // A whole second would carry a walking agent 4 m, so any movement left would show.
        agent.advance(mesh, 1.0f);
        EXPECT_EQ(agent.position(), stopped);
    }
}

TEST(NavAgentMotion, RemainingDistanceShrinksAlongAPathAroundAWall) {
    // The last argument holds half sizes: the wall covers x 19 to 21 and z 10 to 30, the same area
    // the loop below forbids.
    const NavObstacle wall = NavObstacle::box({20, 1, 20}, glm::quat(1, 0, 0, 0), {1, 1, 10});
    const NavMesh mesh = buildOrFail(NavGeometry::flatGround({0, 0}, {40, 40}, 0), {&wall, 1});
    NavAgentMotion agent;
    agent.speed = 6.0f;
    ASSERT_TRUE(agent.warp(mesh, {10, 0, 20}));
    ASSERT_EQ(agent.setDestination(mesh, {30, 0, 20}), NavPathStatus::Complete);
    float previous = agent.remainingDistance();
    // The straight line is 20 m; by way of a wall end it is at least 2 * hypot(9, 10) + 2, about
    // 28.9 m.
    EXPECT_GT(previous, 21.0f); // around the wall, not through it
    int frames = 0;
    // The frame limit ends the loop if the agent never arrives, and the check after it then fails.
    while (!agent.arrived() && frames++ < 10000) {
        agent.advance(mesh, kDt);
        ASSERT_LT(agent.remainingDistance(), previous);
        previous = agent.remainingDistance();
        const glm::vec3 p = agent.position();
        ASSERT_FALSE(std::abs(p.x - 20) <= 1 && std::abs(p.z - 20) <= 10) << p.x << " " << p.z;
    }
    EXPECT_TRUE(agent.arrived());
    EXPECT_LT(glm::distance(agent.position(), glm::vec3(30, 0, 20)), 0.25f);
}

// Hills rising to the east, about 10 m over 60 m, with bumps of 1.2 m on top: an agent that
// only blended the heights of its path's corners would miss the surface by up to a metre.
float hillHeight(float x, float z) {
    return 0.17f * x + 1.2f * std::sin(x * 0.3f) * std::cos(z * 0.25f);
}

TEST(NavAgentMotion, KeepsToTheSurfaceOfSlopedGround) {
    const int points = 61;
    std::vector<float> heights;
    // Samples go row by row with x changing fastest: columns run along x and rows along z, 61 of
    // them a metre apart to span 60 m.
    for (int row = 0; row < points; ++row)
        for (int column = 0; column < points; ++column)
            heights.push_back(hillHeight(static_cast<float>(column), static_cast<float>(row)));
    const NavMesh mesh =
        buildOrFail(NavGeometry::heightField({0, 0, 0}, 1.0f, points, points, heights));
    NavAgentMotion agent;
    agent.speed = 5.0f;
    ASSERT_TRUE(agent.warp(mesh, {4, hillHeight(4, 6), 6}));
    ASSERT_EQ(agent.setDestination(mesh, {55, hillHeight(55, 50), 50}), NavPathStatus::Complete);
    float lowest = agent.position().y;
    float highest = lowest;
    int frames = 0;
    while (!agent.arrived() && frames++ < 10000) {
        agent.advance(mesh, kDt);
        const glm::vec3 p = agent.position();
        // The mesh follows voxels of 0.4 x 0.2 m, so it may stray a little more than a cell height.
        ASSERT_NEAR(p.y, hillHeight(p.x, p.z), 0.35f) << "at " << p.x << ", " << p.z;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_TRUE(agent.arrived());
    // The ground is about 0.76 m high at the start and 8.5 m at the target, a climb of some 7.7 m.
    EXPECT_GT(highest - lowest, 7.0f); // it really climbed
}

TEST(NavAgentMotion, FollowsAPartialPathToItsEndAndStandsStillWithoutOne) {
    NavGeometry geometry = NavGeometry::flatGround({0, 0}, {30, 30}, 0);
    geometry.append(NavGeometry::flatGround({40, 10}, {50, 20}, 0));
    const NavMesh mesh = buildOrFail(geometry);
    NavAgentMotion agent;
    agent.speed = 10.0f;
    ASSERT_TRUE(agent.warp(mesh, {5, 0, 15}));
    ASSERT_EQ(agent.setDestination(mesh, {45, 0, 15}), NavPathStatus::Partial);
    EXPECT_GT(framesToArrive(agent, mesh, 1000), 0);
    // The gap to the second ground is 10 m wide, so the path ends at the near edge, x = 30, less
    // the margin the mesh keeps from it.
    EXPECT_GT(agent.position().x, 28.0f);
    EXPECT_LT(agent.position().x, 30.0f);

    const glm::vec3 standing = agent.position();
    // A destination that cannot be used also drops the path held before, so the agent has nothing
    // left to walk and a long advance leaves it in place.
    EXPECT_EQ(agent.setDestination(mesh, {200, 0, 200}), NavPathStatus::Invalid);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    agent.advance(mesh, 1.0f);
    EXPECT_EQ(agent.position(), standing);
}

} // namespace
} // namespace engine
