// A scene with ground, a wall, a walking agent, a trigger zone, a ragdoll and a button, played
// headless through the runner: every engine service meets the others once.
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "tests/app/RunnerTest.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

// Counts trigger entries on its object and tells whether the object rests at a given height.
class Probe : public Behaviour {
public:
    int enters = 0;
    float floorHeight = 0;
    bool onFloor = false;
    void onTriggerEnter(Component&) override { ++enters; }
    void update() override { onFloor = std::abs(object().position().y - floorHeight) < 0.05f; }
};

// Walks its agent to the target once the scene runs.
class Walker : public Behaviour {
public:
    Ref<SceneObject> target;
    bool pathComplete = false;
    void start() override {
        auto* agent = object().get<NavAgent>();
        agent->setDestination(target->position());
        pathComplete = agent->pathStatus() == NavPathStatus::Complete;
    }
};

// Lets every body below it fall.
class Ragdoll : public Behaviour {
public:
    void Fall() {
        std::vector<RigidBody*> bodies;
        object().getAllInChildren(bodies);
        for (RigidBody* b : bodies)
            b->setKinematic(false);
    }
};

const bool provingGroundTestRegistered =
    reflect<Probe>("Probe")
        .field("enters", &Probe::enters)
        .field("floorHeight", &Probe::floorHeight)
        .field("onFloor", &Probe::onFloor)
        .done() &&
    reflect<Walker>("Walker")
        .field("target", &Walker::target)
        .field("pathComplete", &Walker::pathComplete)
        .done() &&
    reflect<Ragdoll>("Ragdoll").op("Fall", &Ragdoll::Fall).done();

class ProvingGround : public RunnerTest {};

} // namespace

TEST_F(ProvingGround, AgentsTriggersRagdollsAndButtonsWorkTogetherHeadless) {
    auto proving = testing_support::TestWorld::sourceDir() / "tests/app/proving";
    Outcome o = hunt({"--headless", "--game-data", proving.string(), "--script",
                      (proving / "proving-scenario.json").string(), "--seconds", "30"});
    EXPECT_EQ(o.status, 0) << o.err;
    auto checks = o.ofKind("expect");
    ASSERT_EQ(checks.size(), 4u);
    for (auto& c : checks)
        EXPECT_TRUE(c["ok"].get<bool>()) << c.dump();
}
