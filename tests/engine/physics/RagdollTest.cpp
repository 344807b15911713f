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

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>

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

// Contact points Bullet's solver would be handed for the pair of bodies.
int contactsBetween(PhysicsWorld& world, BodyId a, BodyId b) {
    const btCollisionObject* x = &world.bulletBody(a);
    const btCollisionObject* y = &world.bulletBody(b);
    btDispatcher& dispatcher = *world.bulletWorld().getDispatcher();
    int contacts = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if ((m.getBody0() == x && m.getBody1() == y) || (m.getBody0() == y && m.getBody1() == x))
            contacts += m.getNumContacts();
    }
    return contacts;
}

// A carcass's bones overlap where they join, so they touch before they are joined: the joint
// must leave nothing of that contact behind to push them apart against it.
TEST(Ragdoll, BonesThatTouchedBeforeTheirJointComeToRestOnASlope) {
    PhysicsWorld world;
    const glm::quat bank = glm::angleAxis(glm::radians(25.0f), Vec3(0, 0, 1));
    world.addBody({.shape = BoxShape{{30, 1, 30}}, .position = {0, -1, 0}, .rotation = bank});
    const Vec3 up = bank * Vec3(0, 1, 0);
    auto bone = [&](Vec3 halfExtents, float mass, Vec3 onBank) {
        return world.addBody({.shape = BoxShape{halfExtents},
                              .motion = Motion::Dynamic,
                              .mass = mass,
                              .position = bank * onBank + up * 0.02f,
                              .rotation = bank});
    };
    // The body lying on its side across the slope, a leg through its lower edge.
    const BodyId body = bone({0.29f, 0.19f, 0.7f}, 50, {0, 0.19f, 0});
    const BodyId leg = bone({0.35f, 0.05f, 0.05f}, 4, {-0.45f, 0.05f, 0.4f});
    world.step(1.0f / 60.0f);
    ASSERT_GT(contactsBetween(world, body, leg), 0) << "the bones overlap";
    world.addJoint(body, leg,
                   {.pivot = world.transform(leg).position, .axis = bank * Vec3(1, 0, 0)});
    for (BodyId id : {body, leg})
        world.bulletBody(id).setFriction(1.2f);
    int touched = 0;
    for (int frame = 0; frame < 240; ++frame) {
        world.step(1.0f / 60.0f);
        touched = std::max(touched, contactsBetween(world, body, leg));
    }
    EXPECT_EQ(touched, 0) << "joined bones do not touch";
    for (BodyId id : {body, leg}) {
        EXPECT_LT(glm::length(world.linearVelocity(id)), 0.05f) << "still sliding";
        EXPECT_FALSE(world.bulletBody(id).isActive()) << "never falls asleep";
    }
}

// Once their joint is gone, bones that lie through one another push apart again.
TEST(Ragdoll, BonesFreedFromTheirJointMeetAgain) {
    PhysicsWorld world({.gravity = Vec3(0)});
    auto box = [&](float x) {
        return world.addBody(
            {.shape = BoxShape{Vec3(0.5f)}, .motion = Motion::Dynamic, .position = {x, 0, 0}});
    };
    const BodyId a = box(0), b = box(0.8f);
    const auto joint = world.addJoint(a, b, {.pivot = {0.4f, 0, 0}});
    for (int frame = 0; frame < 30; ++frame)
        world.step(1.0f / 60.0f);
    EXPECT_NEAR(world.transform(b).position.x - world.transform(a).position.x, 0.8f, 0.01f)
        << "joined, they lie through one another";
    world.removeJoint(joint);
    for (int frame = 0; frame < 30; ++frame)
        world.step(1.0f / 60.0f);
    EXPECT_GT(world.transform(b).position.x - world.transform(a).position.x, 0.95f);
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
