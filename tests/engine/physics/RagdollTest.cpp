// The ragdoll switch: an animal's bones follow it as kinematic bodies; at its death the bones
// switched to simulated fall, settle on the ground and carry their objects with them; joined
// bones fall as one.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/VecExpect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::TestWorld;

struct Animal {
    // A deer standing at `at`: a body box, a neck box above its front and a head sphere on the
    // neck, each bone a kinematic rigid body under the root that the animal's agent moves.
    Animal(World& world, const char* name, Vec3 at) : root(world.create(name)) {
        root.setPosition(at);
        bone("Body", root, {0, 1.2f, 0}).add<BoxCollider>().size = {0.6f, 0.6f, 1.6f};
        SceneObject& neck = bone("Neck", part("Body"), {0, 0.65f, 0.7f});
        neck.add<BoxCollider>().size = {0.2f, 0.6f, 0.2f};
        bone("Head", neck, {0, 0.55f, 0.1f}).add<SphereCollider>().radius = 0.2f;
    }
    SceneObject& bone(const char* name, SceneObject& parent, Vec3 local) {
        SceneObject& o = parent.world().create(name, &parent);
        o.setLocalPosition(local);
        o.add<RigidBody>().isKinematic = true;
        return o;
    }
    SceneObject& part(const char* path) { return *root.find(path); }
    std::vector<RigidBody*> bones() {
        std::vector<RigidBody*> all;
        root.getAllInChildren(all);
        return all;
    }

    SceneObject& root;
};

TEST(Ragdoll, SimulatedBonesFallAndRestOnTheGroundWhileKinematicOnesFollowTheirAnimal) {
    TestWorld t;
    t->create("Ground").add<GroundCollider>();
    Animal prey(t.world(), "Prey", {0, 0, 0});
    Animal other(t.world(), "Other", {5, 0, 0});
    Physics& physics = t->system<Physics>();

    // Alive: the agent walks the root and every bone goes along, found there by rays at once.
    t.runFor(1);
    prey.root.setPosition({10, 0, 0});
    const auto onBack = physics.raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(onBack.has_value());
    EXPECT_EQ(onBack->object().name(), "Body");
    EXPECT_NEAR(onBack->point.y, 1.5f, 1e-4f);
    t.runFor(1);
    EXPECT_TRUE(vecNear(prey.part("Body").position(), {10, 1.2f, 0}, 1e-5f)) << "kinematic";

    // Shot: every bone of the prey goes limp, the other animal's stay as they are.
    for (RigidBody* bone : prey.bones())
        bone->setKinematic(false);
    const Vec3 otherHead = other.part("Body/Neck/Head").position();
    t.runFor(4);

    struct Rest {
        const char* path;
        float low, high; // heights its object may rest at, on the ground or on another bone
    };
    for (const Rest& rest : {Rest{"Body", 0.29f, 0.31f}, Rest{"Body/Neck", 0.09f, 0.95f},
                             Rest{"Body/Neck/Head", 0.19f, 1.45f}}) {
        SCOPED_TRACE(rest.path);
        SceneObject& bone = prey.part(rest.path);
        EXPECT_GE(bone.position().y, rest.low);
        EXPECT_LE(bone.position().y, rest.high);
        EXPECT_LT(glm::length(bone.get<RigidBody>()->velocity()), 0.05f) << "settled";
        const auto below = physics.raycast(bone.position() + Vec3(0, 3, 0), {0, -1, 0});
        ASSERT_TRUE(below.has_value());
        EXPECT_EQ(&below->object(), &bone) << "its collider lies where its object does";
    }
    EXPECT_TRUE(vecNear(other.part("Body/Neck/Head").position(), otherHead, 1e-5f));

    // Revived (a pooled animal): kinematic again, it stays where the ragdoll left it.
    SceneObject& body = prey.part("Body");
    const Vec3 restingAt = body.position();
    body.get<RigidBody>()->isKinematic = true; // set directly: taken up at the next step
    t.runFor(1);
    EXPECT_TRUE(vecNear(body.position(), restingAt, 1e-5f));
    EXPECT_EQ(body.get<BoxCollider>()->motion(), Motion::Kinematic);
}

// The neck hangs from the body and the head from the neck: struck hard, they stay together at
// their anchors wherever they come to rest. A bone that leaves the world ends its joints, and
// a bone back in it is joined again.
TEST(Ragdoll, JointedBonesStayTogetherUntilOneLeavesTheWorld) {
    TestWorld t;
    t->create("Ground").add<GroundCollider>();
    Animal prey(t.world(), "Prey", {0, 0, 0});
    struct Held {
        RagdollJoint* joint;
        Vec3 onOther; // the anchor in the connected bone's frame, as the animal stood
    };
    std::vector<Held> held;
    for (auto [path, to, anchor] : {std::tuple{"Body/Neck", "Body", Vec3(0, -0.3f, 0)},
                                    std::tuple{"Body/Neck/Head", "Body/Neck", Vec3(0, -0.2f, 0)}}) {
        auto& joint = prey.part(path).add<RagdollJoint>();
        joint.connectedBody = &prey.part(to);
        joint.anchor = anchor;
        held.push_back({&joint, glm::inverse(prey.part(to).localToWorld()) *
                                    prey.part(path).localToWorld() * Vec4(anchor, 1)});
    }
    t.runFor(0.5);
    for (const Held& h : held)
        EXPECT_FALSE(h.joint->joined()) << "kinematic bones are not joined";

    for (RigidBody* bone : prey.bones())
        bone->setKinematic(false);
    t.step();
    prey.part("Body/Neck/Head").get<RigidBody>()->setVelocity({4, 5, 2}); // a blow to the head
    t.runFor(4);
    for (const Held& h : held) {
        SCOPED_TRACE(h.joint->object().name());
        EXPECT_TRUE(h.joint->joined());
        Vec3 here = h.joint->object().localToWorld() * Vec4(h.joint->anchor, 1);
        Vec3 there = h.joint->connectedBody->localToWorld() * Vec4(h.onOther, 1);
        EXPECT_LT(glm::distance(here, there), 0.02f) << "the joint came apart";
    }

    // The body's collider leaves the world, ending the neck's joint; back, it joins again.
    auto& body = *prey.part("Body").get<BoxCollider>();
    body.setEnabled(false);
    t.step();
    EXPECT_FALSE(held[0].joint->joined());
    EXPECT_TRUE(held[1].joint->joined());
    body.setEnabled(true);
    t.runFor(0.1);
    EXPECT_TRUE(held[0].joint->joined());
    // A deactivated neck ends both of its joints; the world steps on without them.
    prey.part("Body/Neck").setActive(false);
    t.runFor(0.5);
    EXPECT_FALSE(held[0].joint->joined());
    EXPECT_FALSE(held[1].joint->joined());
}

TEST(Ragdoll, AJointNeedsTwoEnabledBodiesAndEndsWithEither) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.motion = Motion::Dynamic;
    const BodyId a = world.addBody(desc), b = world.addBody(desc);
    desc.enabled = false;
    const BodyId off = world.addBody(desc);
    EXPECT_THROW(world.addJoint(a, a, {}), std::invalid_argument);
    EXPECT_THROW(world.addJoint(a, off, {}), std::invalid_argument);
    JointDesc bad;
    bad.axis = Vec3(0);
    EXPECT_THROW(world.addJoint(a, b, bad), std::invalid_argument);
    const auto joint = world.addJoint(a, b, {});
    EXPECT_TRUE(world.hasJoint(joint));
    world.removeBody(b);
    EXPECT_FALSE(world.hasJoint(joint));
    world.step(0.1f);
    world.removeJoint(joint); // already ended: nothing to do
}

TEST(Ragdoll, ASimulatedBodyCopiedFromATemplateFallsOnItsOwn) {
    TestWorld t;
    t->create("Ground").add<GroundCollider>();
    SceneObject& crate = t->create("Crate");
    crate.setPosition({0, 5, 0});
    crate.add<BoxCollider>();
    crate.add<RigidBody>().mass = 20;
    SceneObject& copy = t->instantiate(crate, Vec3(3, 8, 0));
    t.runFor(3);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy.position().x, 3.0f, 0.02f);
    EXPECT_EQ(t->system<Physics>().colliderCount(), 3u);
}

} // namespace
} // namespace engine
