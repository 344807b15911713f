/*
 * Builds small navigation meshes from flat ground, sometimes with an island or an obstacle, and
 * checks the errors, nearest points and paths that come back. Tests that need a usable mesh with
 * default settings get it from buildMeshOrFail, while those about errors or bounds call
 * NavMesh::build themselves and look at the result. Path tests check the status first, since it
 * decides whether there are corners to look at. The obstacle test then walks along the corners and
 * asks inside() about each sample. Heights are y, and the ground spans x and z.
 */
#include "engine/navigation/NavMesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Throws when there is no mesh, because ASSERT macros can't be used in a function that returns a
// value; the EXPECT before it records the message.
NavMesh buildMeshOrFail(const NavGeometry& ground, std::span<const NavObstacle> obstacles = {}) {
    NavMeshBuildResult built = NavMesh::build(NavMeshSettings{}, ground, obstacles);
    EXPECT_EQ(built.error, "");
    if (!built.mesh) throw std::runtime_error(built.error);
    // Moves the mesh out of the local result, which ends with this function.
    return std::move(*built.mesh);
}

// True when p lies inside the obstacle (boxes in their own frame, cylinders upright).
bool inside(const NavObstacle& obstacle, glm::vec3 p) {
    // The conjugate of a unit quaternion is its inverse, so this turns the offset from the centre
    // back into the obstacle's own axes.
    const glm::vec3 local = glm::conjugate(obstacle.rotation) * (p - obstacle.center);
    // A cylinder keeps its radius in halfExtents.x and half its height in halfExtents.y. Points
    // exactly on the surface count as inside for both shapes.
    if (obstacle.shape == NavObstacle::Shape::Cylinder)
        return local.x * local.x + local.z * local.z <=
                   obstacle.halfExtents.x * obstacle.halfExtents.x &&
               std::abs(local.y) <= obstacle.halfExtents.y;
    return glm::all(glm::lessThanEqual(glm::abs(local), obstacle.halfExtents));
}

TEST(NavMeshBuild, RejectsInputsItCannotBuildWithAClearError) {
    NavGeometry badIndex = NavGeometry::flatGround({0, 0}, {10, 10}, 0);
    badIndex.indices.back() = 7;
    // That is a slope of about 72 degrees, so the geometry is valid but leaves nothing to stand
    // on.
    NavGeometry cliff; // rises 30 m over 10 m
    cliff.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 30, 10}, {0, 30, 10}};
    cliff.indices = {0, 1, 2, 0, 2, 3};
    NavMeshSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavMeshSettings lowAgent;
    lowAgent.agentHeight = 0.3f;
    NavMeshSettings giant; // so tall that its height in cells overflows an int
    giant.agentHeight = 3e38f;
    NavMeshSettings vast; // finite, but no integer counts its tiles
    // Even the width, 2e38, still fits in a float, so a check for finite numbers doesn't catch
    // these bounds; the tile count has to.
    vast.boundsMin = {-1e38f, -1, -1e38f};
    vast.boundsMax = {1e38f, 1, 1e38f};
    const NavGeometry ground = NavGeometry::flatGround({0, 0}, {10, 10}, 0);
    struct Case {
        const char* name;
        NavMeshSettings settings;
        NavGeometry geometry;
        // Only a fragment of the message, enough to tell that the right check refused the input.
        const char* errorPart;
    } cases[] = {
        {"no triangles", {}, NavGeometry{}, "no triangles"},
        {"index out of range", {}, badIndex, "index 7"},
        {"zero cell size", zeroCell, ground, "cell size"},
        {"agent lower than three cells", lowAgent, ground, "agent height"},
        {"agent taller than any cell count", giant, ground, "below 8192 cell heights"},
        {"only a cliff", {}, cliff, "nothing is walkable"},
        {"bounds beyond any tile grid", vast, ground, "tiles, more than 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavMeshBuildResult built = NavMesh::build(c.settings, c.geometry, {});
        EXPECT_FALSE(built.mesh.has_value());
        EXPECT_NE(built.error.find("navigation mesh: "), std::string::npos) << built.error;
        EXPECT_NE(built.error.find(c.errorPart), std::string::npos) << built.error;
    }
}

TEST(NavMeshQuery, NearestPointLiesOnTheGroundAndNoneFarAway) {
    const NavMesh mesh = buildMeshOrFail(NavGeometry::flatGround({0, 0}, {20, 20}, 1.5f));
    EXPECT_GT(mesh.polygonCount(), 0);
    const auto above = mesh.nearestPoint({10, 3, 10});
    ASSERT_TRUE(above.has_value());
    // Straight below the query, x and z must be kept almost exactly, while the height may be off
    // by a quarter of a metre.
    EXPECT_NEAR(above->x, 10.0f, 1e-4f);
    EXPECT_NEAR(above->z, 10.0f, 1e-4f);
    EXPECT_NEAR(above->y, 1.5f, 0.25f);
    EXPECT_FALSE(mesh.nearestPoint({60, 1.5f, 60}).has_value());
}

TEST(NavMeshQuery, MeshEndsAtTheBuildBounds) {
    NavMeshSettings settings;
    settings.boundsMin = {0, 0, 0};
    settings.boundsMax = {20, 0, 40}; // y left to the geometry
    // The ground runs on to x = 60, so it is the bounds that end the mesh at 20.
    const NavMeshBuildResult built =
        NavMesh::build(settings, NavGeometry::flatGround({0, 0}, {60, 40}, 0), {});
    ASSERT_TRUE(built.mesh.has_value()) << built.error;
    EXPECT_TRUE(built.mesh->nearestPoint({19, 0, 10}).has_value());
    // There is ground at x = 25, but it lies outside the bounds.
    EXPECT_FALSE(built.mesh->nearestPoint({25, 0, 10}).has_value());
    // The target is one metre past the bounds: near enough for a path towards it, but not for a
    // complete one.
    const NavPath path = built.mesh->computePath({5, 0, 10}, {21, 0, 10});
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LE(path.corners.back().x, 20.0f);
}

TEST(NavMeshPath, OpenGroundGivesACompleteStraightPath) {
    const NavMesh mesh = buildMeshOrFail(NavGeometry::flatGround({0, 0}, {60, 60}, 0));
    const NavPath path = mesh.computePath({5, 0, 5}, {55, 0, 40});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Just the start and the end: a seam inside the mesh must not leave an extra corner on open
    // ground.
    ASSERT_EQ(path.corners.size(), 2u);
    // sqrt(50 x 50 + 35 x 35), about 61.03.
    EXPECT_NEAR(path.length, glm::distance(glm::vec2(5, 5), glm::vec2(55, 40)), 0.05f);
    EXPECT_NEAR(path.corners.back().x, 55.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().z, 40.0f, 1e-3f);
}

// Main ground 0..30 and a separate 10 x 10 island 40..50, joined by nothing.
class NavMeshIsland : public ::testing::Test {
protected:
    // The gap between x = 30 and x = 40 is what keeps the two grounds apart.
    static NavGeometry groundAndIsland() {
        NavGeometry geometry = NavGeometry::flatGround({0, 0}, {30, 30}, 0);
        geometry.append(NavGeometry::flatGround({40, 10}, {50, 20}, 0));
        return geometry;
    }
    // GoogleTest makes a new fixture for each test, so the mesh is built anew each time.
    NavMesh mesh = buildMeshOrFail(groundAndIsland());
};

TEST_F(NavMeshIsland, UnreachableOrOffMeshTargetsAreNotComplete) {
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec3 to;
        NavPathStatus status;
    } cases[] = {
        {"target on the island", {5, 0, 15}, {45, 0, 15}, NavPathStatus::Partial},
        {"target just past the ground's edge", {5, 0, 15}, {30.5f, 0, 15}, NavPathStatus::Partial},
        {"target far from any mesh", {5, 0, 15}, {100, 0, 100}, NavPathStatus::Invalid},
        {"start far from any mesh", {-50, 0, -50}, {5, 0, 15}, NavPathStatus::Invalid},
        {"both on the island", {42, 0, 12}, {48, 0, 18}, NavPathStatus::Complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavPath path = mesh.computePath(c.from, c.to);
        EXPECT_EQ(path.status, c.status);
        // An invalid path has no corners, so the case ends here, before the checks that read them.
        if (c.status == NavPathStatus::Invalid) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        // A partial path stops on the start's own ground, at its edge nearest the target.
        if (c.status == NavPathStatus::Partial) {
            EXPECT_LT(path.corners.back().x, 30.0f);
            EXPECT_GT(path.corners.back().x, 28.0f);
        }
    }
}

TEST(NavMeshPath, GoesAroundObstaclesWithoutEnteringThem) {
    // Each obstacle stands at (20, 20), in the middle of the direct line from start to goal, so a
    // straight path would run through it.
    const NavObstacle obstacles[] = {
        NavObstacle::box({20, 1, 20}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)),
                         {2, 1, 6}),
        NavObstacle::box({20, 1, 20}, glm::quat(1, 0, 0, 0), {0.05f, 1.5f, 8}), // thin fence
        NavObstacle::cylinder({20, 1, 20}, 4.0f, 2.0f),
    };
    for (const NavObstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.halfExtents.x);
        // One mesh per obstacle: the span covers just the current array element.
        const NavMesh mesh =
            buildMeshOrFail(NavGeometry::flatGround({0, 0}, {40, 40}, 0), {&obstacle, 1});
        const glm::vec3 from(8, 0, 20);
        const glm::vec3 to(32, 0, 20);
        const NavPath path = mesh.computePath(from, to);
        ASSERT_EQ(path.status, NavPathStatus::Complete);
        EXPECT_GT(path.corners.size(), 2u);
        // The direct way is 24 m, so the detour must come to more than 24.5 m.
        EXPECT_GT(path.length, glm::distance(from, to) + 0.5f);
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            // Samples both ends of each leg and 99 points between them.
            for (int s = 0; s <= 100; ++s) {
                glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], s / 100.0f);
                // At ground height a sample could lie on or just below an obstacle's underside and
                // count as outside; 0.5 is within the height of all three.
                p.y = 0.5f; // the agent's body, not the ground under it
                ASSERT_FALSE(inside(obstacle, p)) << "corner " << i << " step " << s;
            }
        }
    }
}

TEST(NavMeshPath, ObstacleTopIsNotWalkable) {
    // Centre 1 plus half height 1 puts the top at y = 2, the height of the target below.
    const NavObstacle rock = NavObstacle::box({20, 1, 20}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    const NavMesh mesh = buildMeshOrFail(NavGeometry::flatGround({0, 0}, {40, 40}, 0), {&rock, 1});
    const NavPath path = mesh.computePath({5, 0, 20}, {20, 2, 20});
    // The target lies right on the top, so a complete path would mean that the top had become part
    // of the reachable mesh.
    EXPECT_EQ(path.status, NavPathStatus::Partial);
}

} // namespace
} // namespace engine
