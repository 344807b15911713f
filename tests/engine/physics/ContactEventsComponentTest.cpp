// Trigger and collision notifications as behaviours hear them: once per enter and exit, on
// both sides, on the rigid body's object, and never to components that are switched off.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/ContactLog.h"
#include "tests/engine/physics/VecExpect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

using Lines = std::vector<std::string>;
using testing_support::TestWorld;

// A 4 x 2 x 4 m trigger zone on the ground, and the player's kinematic body walking into it:
// a capsule on a child of the object holding the rigid body, as the shooter kit builds it.
struct ZoneScene : ::testing::Test {
    ZoneScene() {
        ground.add<GroundCollider>();
        groundLog = &ground.add<ContactLog>();
        zone.setPosition({0, 1, 0});
        zone.add<BoxCollider>().size = {4, 2, 4};
        zone.get<BoxCollider>()->isTrigger = true;
        zoneLog = &zone.add<ContactLog>();
        player.setPosition({-6, 0, 0});
        player.add<RigidBody>().isKinematic = true;
        playerLog = &player.add<ContactLog>();
        body.setParent(&player, false);
        body.setLocalPosition({0, 1.1f, 0});
        body.add<CapsuleCollider>().radius = 0.4f;
        body.get<CapsuleCollider>()->height = 1.8f;
        bodyLog = &body.add<ContactLog>();
        t.step();
    }
    void walkTo(float x) {
        player.setPosition({x, 0, 0});
        t.step();
    }

    TestWorld t;
    SceneObject& ground = t->create("Ground");
    SceneObject& zone = t->create("Zone");
    SceneObject& player = t->create("Player");
    SceneObject& body = t->create("Body");
    ContactLog* groundLog;
    ContactLog* zoneLog;
    ContactLog* playerLog;
    ContactLog* bodyLog;
};

TEST_F(ZoneScene, WalkingThroughAZoneEntersAndExitsOnceOnEverySide) {
    for (float x = -6; x <= 6; x += 0.25f)
        walkTo(x);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Body", "exit Body"}));
    EXPECT_EQ(bodyLog->lines, (Lines{"enter Zone", "exit Zone"}));
    EXPECT_EQ(playerLog->lines, (Lines{"enter Zone", "exit Zone"}))
        << "the rigid body's object hears its child collider";
    EXPECT_TRUE(groundLog->lines.empty()) << "the capsule hovers above the ground";
}

TEST_F(ZoneScene, SwitchingASideOffInsideTheZoneExitsOnceAndBackOnEntersAgain) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"player's collider disabled",
         [&](bool on) { body.get<CapsuleCollider>()->setEnabled(on); }},
        {"player deactivated", [&](bool on) { player.setActive(on); }},
        {"zone's collider disabled", [&](bool on) { zone.get<BoxCollider>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walkTo(-6);
        zoneLog->lines.clear();
        walkTo(0);
        t.step(3);
        c.set(false);
        t.step(3);
        c.set(true);
        t.step(3);
        EXPECT_EQ(zoneLog->lines, (Lines{"enter Body", "exit Body", "enter Body"}));
    }
}

TEST_F(ZoneScene, DisabledBehavioursHearNothing) {
    zoneLog->setEnabled(false);
    walkTo(0);
    EXPECT_TRUE(zoneLog->lines.empty());
    EXPECT_EQ(bodyLog->lines, (Lines{"enter Zone"}));
}

TEST_F(ZoneScene, AHookThatFreesBothObjectsEndsTheDelivery) {
    int heardAfterwards = 0;
    zone.add<ContactLog>().onAny = [&] { ++heardAfterwards; };
    zoneLog->onAny = [&] { t->unloadScene(t->activeScene().id); };
    walkTo(0);
    EXPECT_EQ(heardAfterwards, 0) << "never reached: unloading freed it";
    EXPECT_EQ(t->findByName("Zone"), nullptr);
}

// Neither side hears at first, so their pair is not even looked for; a behaviour that comes
// later hears the overlap it finds its object in.
TEST(ContactEventsComponent, ABehaviourAttachedLaterHearsTheOverlapItsObjectIsIn) {
    TestWorld t;
    SceneObject& zone = t->create("Zone");
    zone.setPosition({0, 1, 0});
    zone.add<BoxCollider>().size = {4, 2, 4};
    zone.get<BoxCollider>()->isTrigger = true;
    SceneObject& walker = t->create("Walker");
    walker.add<RigidBody>().isKinematic = true;
    walker.add<BoxCollider>().center = {0, 1, 0};
    t.step(3);

    auto& zoneLog = zone.add<ContactLog>();
    t.step();
    EXPECT_EQ(zoneLog.lines, (Lines{"enter Walker"}));
    walker.setPosition({10, 0, 0});
    t.step();
    EXPECT_EQ(zoneLog.lines, (Lines{"enter Walker", "exit Walker"}));
}

// Colliders moved by one rigid body overlap all the time (an animal's hit zones); they never
// meet each other, only what is around them.
TEST(ContactEventsComponent, CollidersOfOneRigidBodyNeverMeetEachOther) {
    TestWorld t;
    SceneObject& rock = t->create("Rock");
    rock.setPosition({1, 1, 0});
    rock.add<BoxCollider>();
    SceneObject& animal = t->create("Animal");
    animal.add<RigidBody>().isKinematic = true;
    animal.add<BoxCollider>().size = {2, 2, 2};
    animal.get<BoxCollider>()->center = {0, 1, 0};
    auto& log = animal.add<ContactLog>();
    SceneObject& head = t->create("Head", &animal);
    head.setLocalPosition({0.5f, 1.5f, 0});
    head.add<BoxCollider>().isTrigger = true;
    t.step(3);

    std::sort(log.lines.begin(), log.lines.end());
    EXPECT_EQ(log.lines, (Lines{"enter Rock", "hit Rock"}))
        << "the head's trigger and the body's box meet the rock, not one another";
}

TEST(ContactEventsComponent, AFallingCrateHitsTheGroundOnceOnBothSides) {
    TestWorld t;
    SceneObject& ground = t->create("Ground");
    ground.add<GroundCollider>();
    auto& groundLog = ground.add<ContactLog>();
    SceneObject& crate = t->create("Crate");
    crate.setPosition({0, 3, 0});
    crate.add<BoxCollider>();
    crate.add<RigidBody>();
    auto& crateLog = crate.add<ContactLog>();

    t.runFor(3);
    EXPECT_EQ(crateLog.lines, (Lines{"hit Ground"}));
    EXPECT_EQ(groundLog.lines, (Lines{"hit Crate"}));
    const Collision& onCrate = crateLog.collisions[0];
    EXPECT_EQ(onCrate.collider, crate.get<BoxCollider>());
    EXPECT_TRUE(vecNear(onCrate.normal, {0, 1, 0}, 1e-3f)) << "from the ground toward the crate";
    EXPECT_NEAR(onCrate.point.y, 0, 0.05f);
    // Dropped from 2.5 m above the ground: about sqrt(2 g h) = 7 m/s downward when it lands.
    EXPECT_NEAR(onCrate.relativeVelocity.y, -7.0f, 0.3f);
    const Collision& onGround = groundLog.collisions[0];
    EXPECT_TRUE(vecNear(onGround.normal, {0, -1, 0}, 1e-3f));
    EXPECT_NEAR(onGround.relativeVelocity.y, 7.0f, 0.3f);
}

} // namespace
} // namespace engine
