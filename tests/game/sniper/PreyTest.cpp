// A prey animal on a small navigation mesh: start-up pause, walks and grazing pauses, the hit
// that kills, the ragdoll switch and the removal.
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scenes.h"
#include "tests/game/sniper/LevelWorld.h"

#include <gtest/gtest.h>

namespace sniper_test {
namespace {

// Flat ground 60 units across with the director and its waypoints; no level creates animals,
// each test places the scene's deer itself.
std::string groundWith(const std::vector<Vec3>& waypoints) {
    // Starting from an explicit empty array keeps "children" an array when no waypoints are given.
    // The height of a waypoint is dropped, so (6, 5, 0) is placed at (6, 0, 0) on the ground.
    Json points = Json::array();
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        points.push_back({{"name", "Waypoint" + std::to_string(i)},
                          {"transform", {{"position", {waypoints[i].x, 0, waypoints[i].z}}}}});
    Json scene = {{"objects",
                   {{{"name", "Ground"}, {"components", {{{"class", "GroundCollider"}}}}},
                    {{"name", "NavMesh"},
                     {"components",
                      {{{"class", "NavMeshSurface"},
                        {"fields", {{"boundsMin", {-30, -1, -30}}, {"boundsMax", {30, 4, 30}}}}}}}},
                    {{"name", "GameManager"},
                     {"components",
                      {{{"class", "DeerGameManager"},
                        {"fields", {{"AnimalsInfo", {{{"Name", "Empty"}, {"AnimalCount", 0}}}}}}}}},
                     {"children", points}}}}};
    return scene.dump();
}

// Fixture that holds the world and an in-memory store. Call place() before the other helpers: they
// look up the director in the scene it loads or work on the animal it returns.
struct Prey : ::testing::Test {
    TestWorld t;
    std::shared_ptr<PreferenceStore> prefs{PreferenceStore::inMemory()};

    // The store is handed over before the scene loads, so that nothing in the scene starts with
    // other preferences. The single step at the end lets the new animal start, but leaves it
    // inside its start-up pause of about one second.
    game::DeerEnemyAI& place(const std::vector<Vec3>& waypoints, Vec3 at = Vec3(0)) {
        t->setPrefs(prefs);
        t.loadSceneJson(groundWith(waypoints));
        SceneObject* deer = t->system<Scenes>().findTemplate("SniperDeer");
        game::DeerEnemyAI& ai = *t->instantiate(*deer, at).get<game::DeerEnemyAI>();
        t.step();
        return ai;
    }
    game::DeerGameManager& director() { return *t->findFirst<game::DeerGameManager>(); }
    // Killed two seconds into its walk; four seconds later the carcass lies still.
    game::DeerEnemyAI& killedAndFallen() {
        // The waypoints lie 10 units to either side of the start, so whichever is chosen the
        // animal is still on its way when hit. The two seconds include the start-up pause, which
        // leaves about one second of walking at speed 1.
        game::DeerEnemyAI& deer = place({{10, 0, 0}, {-10, 0, 0}});
        t.runFor(2);
        deer.Damage(10, 1);
        // Four seconds let the body settle, yet stay below the five after which it is removed, so
        // the returned reference is still good. A test that runs another second must not use it
        // any more.
        t.runFor(4);
        return deer;
    }
    static std::vector<RagdollJoint*> ragdollJoints(game::DeerEnemyAI& ai) {
        std::vector<RagdollJoint*> joints;
        ai.object().getAllInChildren(joints);
        return joints;
    }
    static bool anim(game::DeerEnemyAI& ai, const char* name) { return ai.Anim->getBool(name); }
    // Leaves out the triggers, which serve as hit zones, and keeps the colliders that switch
    // together with the ragdoll.
    static std::vector<Collider*> solidColliders(game::DeerEnemyAI& ai) {
        std::vector<Collider*> all, solid;
        ai.object().getAllInChildren(all);
        for (Collider* c : all)
            if (!c->isTrigger) solid.push_back(c);
        return solid;
    }
    // True when the bodies are all dynamic, the solid colliders all enabled and the animator off.
    // Starting from a non-empty check stops an animal without bodies from passing by default.
    static bool ragdollOn(game::DeerEnemyAI& ai) {
        std::vector<RigidBody*> bodies;
        ai.object().getAllInChildren(bodies);
        bool on = !bodies.empty();
        for (RigidBody* b : bodies)
            on = on && !b->isKinematic;
        for (Collider* c : solidColliders(ai))
            on = on && c->enabled();
        return on && !ai.Anim->enabled();
    }
    // Not the plain opposite of ragdollOn: if one body of several has switched, both return false,
    // so a half-done switch fails either check. A missing animator is accepted here, because this
    // may be asked before the animal has taken hold of its parts.
    static bool ragdollOff(game::DeerEnemyAI& ai) {
        std::vector<RigidBody*> bodies;
        ai.object().getAllInChildren(bodies);
        bool off = !bodies.empty();
        for (RigidBody* b : bodies)
            off = off && b->isKinematic;
        for (Collider* c : solidColliders(ai))
            off = off && !c->enabled();
        return off && (!ai.Anim || ai.Anim->enabled());
    }
};

TEST_F(Prey, AfterASecondsPauseItWalksSlowlyToAWaypointOfTheDirectorsOwnList) {
    game::DeerEnemyAI& deer = place({{10, 0, 0}, {0, 0, 12}, {-10, 0, 0}});
    EXPECT_TRUE(ragdollOff(deer));
    // The two runs bracket the pause of one second: still waiting after 0.9 s, walking after 1.05
    // s.
    t.runFor(0.9);
    EXPECT_FALSE(deer.started);
    t.runFor(0.15);
    ASSERT_TRUE(deer.started);
    EXPECT_EQ(deer.ReachPoints, director().WayPoints) << "the very list, not a copy";
    EXPECT_EQ(deer.agent->speed, 1) << "the first walk is at speed 1";
    EXPECT_TRUE(anim(deer, "Walk"));
    EXPECT_TRUE(deer.agent->hasPath());
    EXPECT_TRUE(ragdollOff(deer));
    // At speed 1 a second of walking covers one unit. The straight-line distance can stand for the
    // path length because the ground is bare and the way is straight.
    const Vec3 before = deer.object().position();
    t.runFor(1);
    EXPECT_NEAR(glm::distance(before, deer.object().position()), 1, 0.1);
}

TEST_F(Prey, WithOneWaypointItWalksThereGrazesTenSecondsAndKeepsChoosingItWithoutDoubledPauses) {
    game::DeerEnemyAI& deer = place({{6, 0, 0}});
    // One second of pause and at most six units at speed 1 make about seven seconds, well inside
    // the limit of ten.
    ASSERT_TRUE(t.runUntil([&] { return deer.AnimCalled; }, 10));
    EXPECT_EQ(deer.agent->speed, 0);
    EXPECT_TRUE(anim(deer, "Idle"));
    EXPECT_FALSE(anim(deer, "Walk"));
    EXPECT_LT(glm::distance(deer.object().position(), Vec3(6, 0, 0)), deer.ReachDistance + 0.1f);

    // Still within reach for all ten seconds: one pause, not one more per frame.
    t.runFor(9.9);
    EXPECT_TRUE(deer.AnimCalled);
    EXPECT_TRUE(anim(deer, "Idle"));
    t.runFor(0.1);
    EXPECT_FALSE(anim(deer, "Idle")) << "the pause ended and chose the waypoint again";
    // From the second choice on the animal uses its own WalkSpeed instead of the fixed speed of
    // the first walk.
    EXPECT_EQ(deer.agent->speed, deer.WalkSpeed);
    t.step();
    EXPECT_TRUE(deer.AnimCalled) << "already there: the next pause begins";
    // This is the check for doubled pauses: a timer left over from the first pause would run out
    // during the second one and clear Idle too early.
    t.runFor(9.8);
    EXPECT_TRUE(anim(deer, "Idle"));
}

TEST_F(Prey, AHitKillsRagdollsAndReportsOnceAndTheBodyIsRemovedFiveSecondsLater) {
    game::DeerEnemyAI& deer = place({{10, 0, 0}, {-10, 0, 0}});
    director().currentAnimalCount = 3; // no completion meddles with the count
    t.runFor(2);
    deer.Damage(10, 1);
    // Taken right after the hit, before another step, so that the removal time below is measured
    // from the death itself.
    const double diedAt = t->clock().game;
    EXPECT_TRUE(deer.Died);
    EXPECT_EQ(deer.HealthPoints, 0);
    EXPECT_EQ(director().currentAnimalCount, 2);
    EXPECT_TRUE(ragdollOn(deer));
    // The animal's Slider field refers to the bar's object; the component of the same name, which
    // holds the value, is fetched from that object.
    SceneObject& bar = *deer.Slider;
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_EQ(bar.get<Slider>()->value, 0);

    t.runFor(1);
    deer.Damage(10, 0); // a second hit within the last five seconds
    EXPECT_EQ(director().currentAnimalCount, 2);
    // The reference turns false once the object is removed, which is what ends the loop below. The
    // plain reference deer gives no such sign.
    Ref<SceneObject> body = &deer.object();
    const Vec3 root = deer.object().position();
    while (body) {
        t.step();
        // Must come directly after the step: the step may have removed the animal, and reading
        // deer after that would touch a destroyed object.
        if (!body) break;
        EXPECT_EQ(deer.agent->speed, 0);
        EXPECT_FALSE(anim(deer, "Walk"));
        EXPECT_FALSE(anim(deer, "Idle"));
        EXPECT_FALSE(anim(deer, "Run"));
        EXPECT_TRUE(anim(deer, "Die"));
        // Compares the root object, not the falling parts below it: the bones drop while the root
        // keeps its place.
        EXPECT_LT(glm::distance(deer.object().position(), root), 1e-4f) << "held still";
    }
    EXPECT_NEAR(t->clock().game - diedAt, 5, 0.02) << "removed 5 s after the death";
}

// Dead, the animal falls in one piece: the head and the legs stay joined to the body where they
// met in the standing animal, and it topples onto its side and lies still on the ground.
TEST_F(Prey, AKilledAnimalFallsInOnePieceOntoItsSideAndComesToRest) {
    game::DeerEnemyAI& deer = killedAndFallen();
    const std::vector<RagdollJoint*> joints = ragdollJoints(deer);
    ASSERT_EQ(joints.size(), 5u) << "the head and the four legs hang from the body";
    // The anchor is carried from the limb's rest pose into the torso's through the parent space of
    // both, which works only while the two bodies share one parent.
    for (RagdollJoint* joint : joints) {
        SCOPED_TRACE(joint->object().name());
        EXPECT_TRUE(joint->joined());
        const SceneObject& self = joint->object();
        const SceneObject& body = *joint->connectedBody;
        // The anchor as the standing animal had it on the body it hangs from.
        const Vec3 onBody = glm::inverse(body.get<RigidBody>()->restInParent()) *
                            self.get<RigidBody>()->restInParent() * Vec4(joint->anchor, 1);
        // The same anchor is now placed through the limb and through the torso as they lie. If the
        // joint held, both give the same point, with 3 cm allowed for the solver.
        const Vec3 here = self.localToWorld() * Vec4(joint->anchor, 1);
        EXPECT_LT(glm::distance(here, Vec3(body.localToWorld() * Vec4(onBody, 1))), 0.03f)
            << "the joint came apart";
        EXPECT_LT(glm::length(self.get<RigidBody>()->velocity()), 0.05f) << "still moving";
    }
    const SceneObject& torso = *joints.front()->connectedBody;
    // The zero as fourth component turns the torso's up axis without moving it. A height below 0.5
    // means it leans more than 60 degrees from the vertical, to either side.
    const Vec3 up = torso.localToWorld() * Vec4(0, 1, 0, 0);
    EXPECT_LT(std::abs(up.y), 0.5f) << "the body should lie on its side";
    // On its side the torso's centre rests about half its width above the ground, so a full width
    // leaves room for uneven contact but not for a standing body.
    const float width = torso.get<BoxCollider>()->size.x;
    EXPECT_LT(torso.position().y, width) << "lying on the ground";
}

// The health bar stood over the standing animal's back; once it has fallen the bar must hang
// over the carcass, not in the air where the back was.
TEST_F(Prey, TheHealthBarOfAKilledAnimalHangsOverTheCarcassWhereItLies) {
    game::DeerEnemyAI& deer = killedAndFallen();
    const std::vector<RagdollJoint*> joints = ragdollJoints(deer);
    ASSERT_FALSE(joints.empty());
    const Vec3 trunk = joints.front()->connectedBody->position();
    SceneObject& bar = *deer.Slider;
    ASSERT_TRUE(bar.activeInHierarchy()) << "shown for 5 s after the hit";
    const Vec3 above = bar.position() - trunk;
    // The sideways offset is measured without the height, which the next two checks bound
    // separately between 0.2 and 1 unit above the trunk.
    EXPECT_LT(glm::length(Vec2(above.x, above.z)), 0.3f) << "beside the carcass";
    EXPECT_GT(above.y, 0.2f);
    EXPECT_LT(above.y, 1.0f) << "floating where the standing animal's back was";
}

TEST_F(Prey, AHitDuringTheStartUpPauseKillsAndTheEndOfThePauseChangesNothing) {
    game::DeerEnemyAI& deer = place({{10, 0, 0}});
    // Starting from two leaves one after the death, so the count does not reach zero and the level
    // is not completed.
    director().currentAnimalCount = 2;
    t.runFor(0.5);
    deer.Damage(0, 2);
    EXPECT_TRUE(deer.Died);
    EXPECT_EQ(director().currentAnimalCount, 1);
    EXPECT_TRUE(anim(deer, "Die")) << "the parts are taken for the death";
    EXPECT_TRUE(ragdollOn(deer));
    // Runs to 1.5 s after the start, past the end of the pause, while the carcass is still there.
    // A pause that did not heed the death would set the animal walking here.
    t.runFor(1);
    EXPECT_FALSE(deer.started);
    EXPECT_FALSE(deer.agent->hasPath());
    EXPECT_FALSE(anim(deer, "Walk"));
    EXPECT_TRUE(ragdollOn(deer));
}

TEST_F(Prey, WithoutWaypointsTheAnimalStandsAndGrazes) {
    game::DeerEnemyAI& deer = place({}, {3, 0, 3});
    t.runFor(1.5);
    EXPECT_TRUE(deer.started);
    EXPECT_TRUE(deer.AnimCalled);
    // Long enough for a whole ten-second graze to end and the next choice to be made, so the empty
    // list is met more than once.
    t.runFor(12);
    const Vec3 at = deer.object().position();
    EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(3, 3)), 0.05f)
        << "on the mesh, where it was put";
}

TEST(PreyZone, AZoneStrikesTheNearestAnimalAboveItAndAZoneOutsideAnyAnimalNothing) {
    TestWorld t;
    SceneObject& herd = t->create("Herd");
    herd.add<game::DeerEnemyAI>();
    // The deer is itself a child of an animal, and the neck between it and the zone has none. The
    // search upwards must therefore pass the neck and stop at the deer, not go on to the herd.
    SceneObject& deer = t->create("Deer", &herd);
    auto& ai = deer.add<game::DeerEnemyAI>();
    SceneObject& neck = t->create("Neck", &deer);
    auto& zone = t->create("Head", &neck).add<game::DeerBodyPart>();
    zone.HitDeer();
    EXPECT_TRUE(ai.Died);
    EXPECT_FALSE(herd.get<game::DeerEnemyAI>()->Died);

    // Created before the stray hit, because it gathers lines only while it lives.
    LogLines log;
    auto& stray = t->create("Stray").add<game::DeerBodyPart>();
    stray.HitDeer();
    EXPECT_TRUE(log.contains("Hit zone Stray belongs to no animal"));
}

} // namespace
} // namespace sniper_test
