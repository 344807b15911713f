/*
 * Checks which contact events PhysicsWorld hands out, and when. The tests place bodies, move or
 * switch them between steps, and read the events that `step` returns, telling the sides apart by
 * the user numbers given to the bodies. The common thread is that an overlap is reported at its
 * start and at its end but not in between, also when a body is disabled, removed or replaced
 * inside it. Later tests cover who has to hear a pair for it to be reported, and how frame time is
 * cut into sub-steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// This is one sub-step of the world as well as one frame: the last test shows that half of it
// simulates nothing and that two halves do.
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kGround = 100;
constexpr std::uint64_t kZone = 1;
constexpr std::uint64_t kPlayer = 2;
constexpr std::uint64_t kCrate = 3;

const glm::quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};

// A trigger zone 4 × 2 × 4 m standing on the ground, and the player's kinematic capsule
// hovering a little above the ground so that only the zone concerns it.
struct BodyZoneScene {
    // Joins the events of all the frames in order, so an enter or exit repeated in a later frame
    // shows up as an extra entry.
    std::vector<ContactEvent> stepFrames(int frames) {
        std::vector<ContactEvent> all;
        for (int i = 0; i < frames; ++i) {
            const auto& events = world.step(kFrame);
            all.insert(all.end(), events.begin(), events.end());
        }
        return all;
    }

    // Sets the pose outright, with no sweep in between. A height of 1.1 keeps the lower end of the
    // 1.8 m capsule 1.1 - 0.9 = 0.2 m above the ground.
    void movePlayer(float x) { world.setTransform(player, {x, 1.1f, 0.0f}, kUpright); }

    // Must stay ahead of the ids: members are initialised in order of declaration, and the ids
    // below come from calls on this world.
    PhysicsWorld world;
    BodyId ground = world.addBody({.shape = PlaneShape{}, .user = kGround});
    BodyId zone = world.addBody({.shape = BoxShape{{2.0f, 1.0f, 2.0f}},
                                 .trigger = true,
                                 .user = kZone,
                                 .position = {0.0f, 1.0f, 0.0f}});
    BodyId player = world.addBody({.shape = CapsuleShape{0.4f, 1.8f},
                                   .motion = Motion::Kinematic,
                                   .user = kPlayer,
                                   .position = {-6.0f, 1.1f, 0.0f}});
};

// The order of the sides counts: these tests expect the trigger as A, even where it was added
// after the other body.
void expectEvent(const ContactEvent& event, ContactKind kind, std::uint64_t userA,
                 std::uint64_t userB) {
    EXPECT_EQ(event.kind, kind);
    EXPECT_EQ(event.userA, userA);
    EXPECT_EQ(event.userB, userB);
}

TEST(ContactEvents, PlayerWalkingThroughAZoneEntersAndLeavesOnce) {
    struct Seen {
        ContactEvent event;
        float x;
    };
    BodyZoneScene scene;
    std::vector<Seen> seen;
    for (float x = -6.0f; x <= 6.0f; x += 0.05f) {
        scene.movePlayer(x);
        for (const ContactEvent& event : scene.world.step(kFrame))
            seen.push_back({event, x});
    }
    // Two events for some 240 frames: nothing is reported while the overlap merely lasts.
    ASSERT_EQ(seen.size(), 2u);
    expectEvent(seen[0].event, ContactKind::TriggerEnter, kZone, kPlayer);
    EXPECT_EQ(seen[0].event.bodyA, scene.zone);
    EXPECT_EQ(seen[0].event.bodyB, scene.player);
    // The capsule's side touches the zone's face 2.4 m from its centre.
    EXPECT_NEAR(seen[0].x, -2.4f, 0.06f);
    expectEvent(seen[1].event, ContactKind::TriggerExit, kZone, kPlayer);
    EXPECT_NEAR(seen[1].x, 2.4f, 0.06f);
}

TEST(ContactEvents, LeavingTheWorldInsideAZoneExitsOnce) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a body of a scene that is built anew for each
        // case.
        BodyId BodyZoneScene::*side;
        bool remove;
    };
    const Case cases[] = {
        {"player disabled", &BodyZoneScene::player, false},
        {"zone disabled", &BodyZoneScene::zone, false},
        {"player removed", &BodyZoneScene::player, true},
        {"zone removed", &BodyZoneScene::zone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyZoneScene scene;
        scene.movePlayer(0.0f);
        const auto entered = scene.stepFrames(10);
        ASSERT_EQ(entered.size(), 1u);
        expectEvent(entered[0], ContactKind::TriggerEnter, kZone, kPlayer);

        const BodyId side = scene.*c.side;
        if (c.remove) {
            scene.world.removeBody(side);
        } else {
            scene.world.setEnabled(side, false);
        }
        const auto left = scene.stepFrames(10);
        // The exit still names both users, even when one of the bodies was removed before the step
        // that reports it.
        ASSERT_EQ(left.size(), 1u);
        expectEvent(left[0], ContactKind::TriggerExit, kZone, kPlayer);
        // A removed body's id is stale and `setEnabled` would throw on it, so only disabled bodies
        // come back.
        if (c.remove) continue;

        scene.world.setEnabled(side, true);
        // Nothing has moved since the body was switched off; being back inside is enough for a new
        // enter.
        const auto back = scene.stepFrames(10);
        ASSERT_EQ(back.size(), 1u);
        expectEvent(back[0], ContactKind::TriggerEnter, kZone, kPlayer);
    }
}

// The new body takes the removed one's slot before any step: still two bodies, two events.
TEST(ContactEvents, BodyReplacedInsideAZoneExitsAndTheNewOneEnters) {
    BodyZoneScene scene;
    scene.movePlayer(0.0f);
    // Uses up the player's enter, so the events collected later begin with its exit.
    scene.stepFrames(5);
    const BodyId old = scene.player;
    scene.world.removeBody(old);
    const BodyId replacement = scene.world.addBody({.shape = SphereShape{0.5f},
                                                    .motion = Motion::Kinematic,
                                                    .user = kCrate,
                                                    .position = {0.0f, 1.0f, 0.0f}});
    // The case depends on the shared slot: pairs remembered by index alone would take the
    // replacement for the old body and miss both events.
    ASSERT_EQ(replacement.index, old.index);

    const auto events = scene.stepFrames(5);
    ASSERT_EQ(events.size(), 2u);
    expectEvent(events[0], ContactKind::TriggerExit, kZone, kPlayer);
    EXPECT_EQ(events[0].bodyB, old);
    expectEvent(events[1], ContactKind::TriggerEnter, kZone, kCrate);
    EXPECT_EQ(events[1].bodyB, replacement);
}

TEST(ContactEvents, FallingCrateEntersTheZoneAndHitsTheGroundOnce) {
    BodyZoneScene scene;
    // Takes the player out of the zone's reach before the first step, so only the crate causes
    // events.
    scene.movePlayer(-20.0f);
    scene.world.addBody({.shape = BoxShape{glm::vec3(0.5f)},
                         .motion = Motion::Dynamic,
                         .user = kCrate,
                         .position = {0.0f, 6.0f, 0.0f}});
    // Five seconds: it falls, settles and goes to sleep inside the zone, which must not end the
    // overlap.
    const auto events = scene.stepFrames(300);
    // The crate's underside passes the zone's top at 2 before it reaches the ground at 0, which
    // settles the order.
    ASSERT_EQ(events.size(), 2u);
    expectEvent(events[0], ContactKind::TriggerEnter, kZone, kCrate);
    EXPECT_EQ(events[1].kind, ContactKind::CollisionEnter);
    // For a collision the test leaves open which side is A; the sum of 103 fits no other pair of
    // the user numbers.
    EXPECT_EQ(events[1].userA + events[1].userB, kGround + kCrate);
}

TEST(ContactEvents, PairsThatPushNeitherBodyAreReportedOnlyWhileASideHearsThem) {
    constexpr Pairing kDeaf{.hearsTriggers = false, .hearsCollisions = false};
    constexpr Pairing kHearsTriggers{.hearsTriggers = true, .hearsCollisions = false};
    constexpr Pairing kHearsCollisions{.hearsTriggers = false, .hearsCollisions = true};
    struct Case {
        const char* name;
        bool trigger; // the moving box; the rock is solid
        Pairing mover, rock;
        std::vector<ContactKind> expected;
    };
    // The rock is static and the mover kinematic, so neither can be pushed and the pair matters
    // only to listeners. One side that hears the right kind is enough, while sharing group 7
    // silences the pair although both sides would hear it.
    const Case cases[] = {
        {"trigger, nobody hears triggers", true, kHearsCollisions, kHearsCollisions, {}},
        {"trigger, the rock hears", true, kDeaf, kHearsTriggers, {ContactKind::TriggerEnter}},
        {"solid, nobody hears collisions", false, kHearsTriggers, kHearsTriggers, {}},
        {"solid, the mover hears", false, kHearsCollisions, kDeaf, {ContactKind::CollisionEnter}},
        {"one group", true, {.group = 7}, {.group = 7}, {}},
        {"two groups", true, {.group = 7}, {.group = 8}, {ContactKind::TriggerEnter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.addBody({.shape = BoxShape{}, .user = kCrate, .pairing = c.rock});
        const BodyId mover = world.addBody({.shape = BoxShape{},
                                            .motion = Motion::Kinematic,
                                            .trigger = c.trigger,
                                            .user = kPlayer,
                                            .position = {0.5f, 0.0f, 0.0f},
                                            .pairing = c.mover});
        std::vector<ContactKind> kinds;
        for (const ContactEvent& event : world.step(kFrame))
            kinds.push_back(event.kind);
        EXPECT_EQ(kinds, c.expected);
        // An enter comes once per overlap, so a case that has already reported would get nothing
        // from a second step.
        if (!c.expected.empty()) continue;
        // Someone who starts hearing later hears the overlap the bodies are already in.
        world.setPairing(mover, {});
        // Only the mover's pairing was replaced, by the default one, which hears both kinds and
        // shares no group with the rock.
        const auto& later = world.step(kFrame);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0].kind,
                  c.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter);
    }
}

TEST(ContactEvents, ATriggerMeetsAHeightFieldOnceItDipsBelowTheSurface) {
    PhysicsWorld world;
    world.addBody(
        {.shape = HeightFieldShape{3, 3, {1, 1}, std::vector<float>(9, 0.0f)}, .user = kGround});
    const BodyId zone = world.addBody({.shape = BoxShape{glm::vec3(0.25f)},
                                       .motion = Motion::Kinematic,
                                       .trigger = true,
                                       .user = kZone,
                                       .position = {1.0f, 0.3f, 1.0f}});
    // The box reaches 0.25 below its centre: at a height of 0.3 its underside is at 0.05, and at
    // 0.2 it is at -0.05, under the surface.
    EXPECT_TRUE(world.step(kFrame).empty()) << "5 cm above the ground";
    world.setTransform(zone, {1.0f, 0.2f, 1.0f}, kUpright);
    const auto& events = world.step(kFrame);
    ASSERT_EQ(events.size(), 1u);
    expectEvent(events[0], ContactKind::TriggerEnter, kZone, kGround);
    world.setTransform(zone, {1.0f, 0.3f, 1.0f}, kUpright);
    const auto& after = world.step(kFrame);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].kind, ContactKind::TriggerExit);
}

TEST(ContactEvents, ADynamicBodyRestsOnGroundNobodyHears) {
    PhysicsWorld world;
    constexpr Pairing kDeaf{.hearsTriggers = false, .hearsCollisions = false};
    world.addBody({.shape = PlaneShape{}, .user = kGround, .pairing = kDeaf});
    const BodyId crate = world.addBody({.shape = BoxShape{glm::vec3(0.5f)},
                                        .motion = Motion::Dynamic,
                                        .user = kCrate,
                                        .position = {0.0f, 2.0f, 0.0f},
                                        .pairing = kDeaf});
    // Deaf pairings silence the events but not the contact itself. The crate drops 1.5 m, which
    // takes about 0.55 s of these 2 s, and then rests with its centre at its half height of 0.5.
    for (int i = 0; i < 120; ++i)
        EXPECT_TRUE(world.step(kFrame).empty()) << "frame " << i;
    EXPECT_NEAR(world.transform(crate).position.y, 0.5f, 0.02f);
}

TEST(ContactEvents, TimeIsSimulatedInFixedSubSteps) {
    PhysicsWorld world;
    const BodyId crate = world.addBody(
        {.shape = SphereShape{0.5f}, .motion = Motion::Dynamic, .position = {0.0f, 50.0f, 0.0f}});
    world.step(kFrame / 2.0f);
    EXPECT_EQ(world.transform(crate).position.y, 50.0f) << "half a sub-step simulates nothing";
    // The first half frame is kept, not dropped: together the two make one whole sub-step, and the
    // body moves.
    world.step(kFrame / 2.0f);
    const float afterOne = world.transform(crate).position.y;
    EXPECT_LT(afterOne, 50.0f);
    // No time is left over by now, so a step of zero length must leave the height exactly as it
    // was.
    world.step(0.0f);
    EXPECT_EQ(world.transform(crate).position.y, afterOne);
}

} // namespace
} // namespace engine
