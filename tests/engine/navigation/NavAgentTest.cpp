// Navigation agents on scene objects: paths found at once and walked on game time, islands and
// points off the mesh, obstacles from the scene's colliders, and agents that wait for a mesh.
#include "engine/navigation/NavAgent.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using testing_support::TestWorld;

// Kept as a float so that the expected times below are worked out in the same type as the agent's
// distances and speed.
constexpr float kFrame = float(TestWorld::kStep);

// Flat ground over (0, 0)..(size, size): a height field of 2 x 2 samples.
SceneObject& flatGround(World& world, const char* name, Vec3 corner, float size) {
    SceneObject& ground = world.create(name);
    ground.setPosition(corner);
    auto& field = ground.add<GroundCollider>();
    field.heights = {0, 0, 0, 0};
    field.resolution = 2;
    field.size = {size, size};
    return ground;
}

// A world with 60 x 60 m of ground and a surface to build the mesh from it. The ground is added
// first, so a test can ask for a path without a step or a build of its own. Tests that add ground
// or walls later have to call build() on the surface before those count.
struct Walk : ::testing::Test {
    // The body may use t although it is declared last, since all members are constructed before it
    // runs.
    Walk() {
        flatGround(t.world(), "Ground", {0, 0, 0}, 60);
        t->create("Navigation").add<NavMeshSurface>();
    }
    // The object is put in place before the agent is added, so the agent starts from there. The
    // world owns both, and the reference is good only while the object lives. Calling this again
    // adds another object of the same name.
    NavAgent& agentAt(Vec3 at, float speed = 4) {
        SceneObject& o = t->create("Deer");
        o.setPosition(at);
        auto& agent = o.add<NavAgent>();
        agent.speed = speed;
        return agent;
    }

    TestWorld t;
};

TEST_F(Walk, ACompletePathIsWalkedInLengthOverSpeedWithRemainingDistanceShrinking) {
    NavAgent& agent = agentAt({5, 0, 5});
    const Vec3 target{50, 0, 35};
    ASSERT_TRUE(agent.setDestination(target));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    const float length = agent.remainingDistance();
    EXPECT_NEAR(length, std::hypot(45.0f, 30.0f), 0.05f);

    int frames = 0;
    float previous = length;
    // The distance left has to fall in every single frame, so a stall or a detour fails at once;
    // the frame limit only keeps the loop from running forever.
    while (agent.remainingDistance() > 0 && frames < 10000) {
        t.step();
        ++frames;
        ASSERT_LT(agent.remainingDistance(), previous);
        previous = agent.remainingDistance();
    }
    const float expected = length / agent.speed;
    // Frames are whole, so arrival may come up to one frame after length / speed but not before
    // it.
    EXPECT_GE(frames * kFrame, expected - 1e-4f);
    EXPECT_LE(frames * kFrame, expected + kFrame + 1e-4f);
    SceneObject& deer = agent.object();
    EXPECT_LT(glm::distance(deer.position(), target), 0.25f);
    EXPECT_NEAR(deer.position().y, 0, 0.11f) << "on the mesh, within half a voxel of the ground";
    // A dot product of 0.99 allows about 8 degrees between the facing and the straight line to the
    // target.
    EXPECT_GT(glm::dot(deer.forward(), glm::normalize(Vec3(45, 0, 30))), 0.99f) << "faces its way";
}

TEST_F(Walk, TheAgentWalksOnGameTimeStopsShortAndHoldsStillWhenStopped) {
    NavAgent& agent = agentAt({5, 0, 30}, 5);
    agent.stoppingDistance = 10;
    ASSERT_TRUE(agent.setDestination({55, 0, 30}));
    t->setTimeScale(0);
    t.runFor(1);
    EXPECT_NEAR(agent.object().position().x, 5, 1e-3f) << "no game time, no walking";
    // At double time the speed of 5 gives 10 m in the second: from x = 5 to 15.
    t->setTimeScale(2);
    t.runFor(1);
    EXPECT_NEAR(agent.object().position().x, 15, 0.1f) << "10 m in one second at double time";
    // Stopping keeps the path: once the flag is cleared the agent walks on without being given its
    // destination again.
    agent.isStopped = true;
    t.runFor(1);
    EXPECT_NEAR(agent.object().position().x, 15, 0.1f);
    agent.isStopped = false;
    // From 15 to 45 is 30 m, or 3 s at this pace, so ten seconds leave ample time to run past the
    // stopping distance if it were not kept.
    t.runFor(10);
    EXPECT_NEAR(agent.object().position().x, 45, 0.1f) << "the stopping distance before the end";
    EXPECT_NEAR(agent.remainingDistance(), 10, 0.01f);
}

TEST_F(Walk, IslandsAndPointsOffTheMeshGiveNoCompletePath) {
    flatGround(t.world(), "Island", {80, 0, 80}, 10);
    // The island came after the fixture's surface, so the mesh is built again to take it in.
    t->findByName("Navigation")->get<NavMeshSurface>()->build();
    NavAgent& agent = agentAt({10, 0, 10});
    struct Case {
        const char* name;
        Vec3 target;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"across the ground", {50, 0, 50}, NavPathStatus::Complete},
        {"on the island", {85, 0, 85}, NavPathStatus::Partial},
        {"just past the ground's edge", {60.5f, 0, 30}, NavPathStatus::Partial},
        {"far off the mesh", {200, 0, 200}, NavPathStatus::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path;
        // The return value tells only whether there is a path to walk: it is true for a partial
        // one too, and the status tells the two apart.
        EXPECT_EQ(agent.calculatePath(c.target, path), c.status != NavPathStatus::Invalid);
        EXPECT_EQ(path.status, c.status);
    }
    ASSERT_TRUE(agent.setDestination({85, 0, 85}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    // The nearest corner of the ground is about 71 m away, and 30 s at 4 m/s would cover 120 m, so
    // the agent has come to rest by then.
    t.runFor(30);
    const Vec3 at = agent.object().position();
    EXPECT_LT(at.x, 60.01f) << "went to the edge nearest the island and stopped there";
    // The corner facing the island is (60, 60), a sum of 120. Anything over 110 means it stopped
    // near that corner and not just somewhere along an edge.
    EXPECT_GT(at.x + at.z, 110);
    EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST_F(Walk, StaticSolidCollidersAreObstaclesAndMovingOnesAreNot) {
    struct Case {
        const char* name;
        bool trigger;
        bool rigidBody;
        bool blocks;
    };
    const Case cases[] = {
        {"static wall", false, false, true},
        {"trigger volume", true, false, false},
        {"wall on a rigid body", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& wall = t->create("Wall");
        // Each wall stands across the straight line from x = 20 to 40 at z = 30, so the path's
        // length alone shows whether it blocks: 20 m straight through, more when it has to go
        // around.
        wall.setPosition({30, 1, 30});
        auto& box = wall.add<BoxCollider>();
        box.size = {2, 2, 20};
        box.isTrigger = c.trigger;
        if (c.rigidBody) wall.add<RigidBody>().isKinematic = true;
        ASSERT_TRUE(t->findByName("Navigation")->get<NavMeshSurface>()->build());

        NavPath path;
        ASSERT_TRUE(agentAt({20, 0, 30}).calculatePath({40, 0, 30}, path));
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        if (c.blocks)
            EXPECT_GT(path.length, 22) << "around the wall";
        else
            EXPECT_NEAR(path.length, 20, 0.05f) << "straight through";
        // The wall goes before the next case is built. Were it left, the static wall of the first
        // case would block the way of the trigger and the rigid body as well.
        t->destroy(wall);
        t.step();
    }
}

TEST_F(Walk, WarpAndHandMovesPlaceTheAgentAfresh) {
    NavAgent& agent = agentAt({5, 0, 5});
    ASSERT_TRUE(agent.setDestination({55, 0, 5}));
    t.runFor(1);
    agent.object().setPosition({5, 0, 40}); // moved by game code
    t.step();
    // The new path runs from (5, 40) to (55, 5), about 61.03 m, and the step that found it has
    // already walked one frame at 4 m/s.
    EXPECT_NEAR(agent.remainingDistance(), std::hypot(50.0f, 35.0f) - 4 * kFrame, 0.1f)
        << "the path is found again from where it was put";
    // A warp drops the path and brings the height of 3 down to the mesh.
    EXPECT_TRUE(agent.warp({30, 3, 30}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.object().position().y, 0, 0.11f) << "put down on the mesh";
    // With no mesh near the point the warp fails, and the agent counts as off the mesh afterwards,
    // not as standing where it was.
    EXPECT_FALSE(agent.warp({300, 0, 300}));
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST(NavAgentScene, AgentsOfASceneThatAskDuringItsWakeWaitForTheMeshAndThenWalk) {
    // Walks to its target from awake, before the ground and the surface are on.
    struct Strider : Behaviour {
        Vec3 target{0};
        bool accepted = true;
        void awake() override { accepted = object().get<NavAgent>()->setDestination(target); }
    };
    // The class has to be registered before the scene text is loaded, as the text names it. Being
    // static, this runs once even if the test is repeated in the same process.
    static const bool registered =
        reflect<Strider>("Strider").field("target", &Strider::target).done();
    ASSERT_TRUE(registered);
    TestWorld t;
    t.loadSceneJson(R"({"objects": [
      {"name": "Deer", "transform": {"position": [5, 0, 5]}, "components": [
        {"class": "NavAgent", "fields": {"speed": 10}},
        {"class": "Strider", "fields": {"target": [35, 0, 5]}}]},
      {"name": "Rock", "transform": {"position": [20, 1, 5]}, "components": [
        {"class": "BoxCollider", "fields": {"size": [2, 2, 6]}}]},
      {"name": "Ground", "components": [{"class": "GroundCollider"}]},
      {"name": "Navigation", "components": [{"class": "NavMeshSurface", "fields": {
        "boundsMin": [0, 0, -20], "boundsMax": [40, 0, 20], "agentRadius": 0.4}}]}
    ]})");
    SceneObject* deer = t->findByName("Deer");
    ASSERT_NE(deer, nullptr);
    // The call returns false, yet the target is kept: nothing asks again, and after one step the
    // agent has a complete path.
    EXPECT_FALSE(deer->get<Strider>()->accepted) << "no surface yet when it asked";
    t.step();
    auto* agent = deer->get<NavAgent>();
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    // The straight way is 30 m, and one frame at speed 10 takes 10 * kFrame off it. A path through
    // the rock would read just that, so anything above it is the detour.
    EXPECT_GT(agent->remainingDistance(), 30.0f - 10 * kFrame) << "around the rock";
    // Five seconds at speed 10 cover 50 m, well over the 30 m and the short way round the rock.
    ASSERT_TRUE(t.runUntil([&] { return agent->remainingDistance() == 0; }, 5));
    EXPECT_LT(glm::distance(deer->position(), Vec3(35, 0, 5)), 0.25f);
    EXPECT_EQ(t->system<Navigation>().agentCount(), 1u);
}

} // namespace
} // namespace engine
