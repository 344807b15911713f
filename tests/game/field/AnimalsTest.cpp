// The field animals' decisions by distance and hits: dinosaurs, patrolling predators, deer and
// stags with their hit zones. No navigation mesh: agents keep the destination they are given.
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/field/DeerAi.h"
#include "game/field/DinoAi.h"
#include "game/field/EnemyAi.h"
#include "game/field/OnDeath.h"
#include "game/field/StagAi.h"
#include "tests/game/field/FieldWorld.h"

#include <gtest/gtest.h>

namespace field_test {
namespace {

// The parts of a spawned animal that tests reach for. The pointers do not own anything; the
// objects belong to the scene and dangle once it destroys them.
template <class Ai>
struct Animal {
    SceneObject* object;
    Ai* ai;
    NavAgent* agent;
};

// Creates an animal at the origin with the body and agent added ahead of the AI, so both exist
// when the AI starts. The body is kinematic, which keeps physics from moving it.
template <class Ai>
Animal<Ai> animal(FieldWorld& w, const char* name) {
    SceneObject& o = w.t->create(name);
    o.add<RigidBody>().isKinematic = true;
    auto* agent = &o.add<NavAgent>();
    Ai* ai = &o.add<Ai>();
    return {&o, ai, agent};
}

// Puts the player on the z axis. For an animal still at the origin, z is therefore the distance
// its AI measures.
void playerAt(FieldWorld& w, float z) {
    w.player->object().setPosition({0, 0, z});
}

TEST(Dinosaur, TheThirdHitKillsOnTheNextFrameAndPaysFortyCoinsOnce) {
    FieldWorld w;
    auto dino = animal<game::DinoAi>(w, "Raptor");
    dino.ai->attackDist = 3;
    playerAt(w, 100);
    w.t.step();
    // Hits are merely counted here. The death and the payment happen in the animal's next update,
    // hence 0 coins before the step and 40 after it.
    for (int i = 0; i < 3; ++i)
        dino.ai->ApplyDamage();
    EXPECT_EQ(w.coins(), 0);
    w.t.step();
    EXPECT_EQ(w.coins(), 40);
    EXPECT_EQ(w.director->totalEnemy, -1);
    // A hit on a dead dinosaur still raises the count to 4, but must not pay a second time.
    dino.ai->ApplyDamage();
    EXPECT_EQ(dino.ai->BulletHit, 4);
    Ref<SceneObject> alive = dino.object;
    // The body stays for a while after death: still there at 4.3 s, gone by 4.5 s. The Ref turns
    // false when the object is destroyed, which a plain pointer could not show.
    w.t.runFor(4.3);
    EXPECT_TRUE(alive);
    EXPECT_EQ(w.coins(), 40);
    w.t.runFor(0.2);
    EXPECT_FALSE(alive);
}

// The 211 in the name stands for 2.11 s. The checks bracket it: no second strike after 2.1 s, and
// one by 2.15 s, taking hit points from 90 to 80.
TEST(Dinosaur, InRangeItStrikesAtOnceAfterItsDelayThenEvery211Seconds) {
    FieldWorld w;
    auto dino = animal<game::DinoAi>(w, "Raptor");
    dino.ai->attackDist = 3;
    playerAt(w, 100);
    // The delay runs from the dinosaur's appearance, not from the player's arrival, so waiting it
    // out at a distance makes the first strike land on the very next frame.
    w.t.runFor(2.2); // longer than fireDelay since it appeared
    playerAt(w, 2);
    w.t.step();
    EXPECT_FLOAT_EQ(w.player->hitPoints, 90);
    EXPECT_EQ(dino.agent->speed, 0);
    w.t.runFor(2.1);
    EXPECT_FLOAT_EQ(w.player->hitPoints, 90);
    w.t.runFor(0.05);
    EXPECT_FLOAT_EQ(w.player->hitPoints, 80);
}

TEST(Dinosaur, UnhurtItChargesWithinThirtyFiveMetresAndHurtFromAnyDistance) {
    FieldWorld w;
    auto dino = animal<game::DinoAi>(w, "Raptor");
    dino.ai->attackDist = 3;
    dino.ai->runSpeed = 7;
    dino.ai->Speed = 2;
    // A waypoint gives it somewhere to wander to when the player is out of reach.
    w.t->create("Waypoint1").setPosition({-50, 0, 0});
    playerAt(w, 20);
    w.t.step();
    EXPECT_EQ(dino.agent->speed, 7);
    EXPECT_EQ(dino.agent->destination(), Vec3(0, 0, 20));
    playerAt(w, 80);
    w.t.step(2);
    EXPECT_EQ(dino.agent->speed, 2); // wandering again
    // The player is still 80 m away, beyond the 35 m limit, so the return to speed 7 comes from
    // the hit alone.
    dino.ai->ApplyDamage();
    w.t.step();
    EXPECT_EQ(dino.agent->speed, 7);
    EXPECT_FALSE(dino.object->get<RigidBody>()->isKinematic);
}

// One wolf goes through the distances in order, because the middle range changes nothing. At 10 m
// it runs at 4 when it came from 30 m, but stays at 0.1 when it came from 2 m.
TEST(Predator, HurtAtMiddleDistanceItKeepsWhatItDidLast) {
    FieldWorld w;
    auto wolf = animal<game::EnemyAi>(w, "Wolf");
    wolf.ai->ApplyDamage();
    struct Step {
        float playerZ, speed;
    };
    for (Step s : {Step{30, 4}, Step{10, 4}, Step{2, 0.1f}, Step{10, 0.1f}, Step{26, 4}}) {
        playerAt(w, s.playerZ);
        w.t.step();
        EXPECT_FLOAT_EQ(wolf.agent->speed, s.speed) << s.playerZ;
    }
}

// Thirty metres falls between the near and far conditions, so neither applies.
TEST(Predator, UnhurtAtExactlyThirtyMetresItDoesNothingThatFrame) {
    FieldWorld w;
    auto wolf = animal<game::EnemyAi>(w, "Wolf");
    playerAt(w, 30);
    w.t.step();
    // A speed the AI would not set itself, so if a branch did run and wrote its own speed, the
    // check would show it.
    wolf.agent->speed = 1.25f;
    int think = wolf.ai->timethink;
    w.t.step();
    EXPECT_EQ(wolf.agent->speed, 1.25f);
    EXPECT_EQ(wolf.ai->timethink, think);
}

// Unlike the dinosaur's, this strike leaves hitPoints at 100 after 2.2 s beside the player.
TEST(Predator, AStrikeOnlyLowersTheGaugeAndTheFifthHitPaysFiftyOnTheGameMasterWallet) {
    FieldWorld w;
    SceneObject& holder = w.t->create("GameMaster");
    holder.add<game::ScoreManager>();
    auto wolf = animal<game::EnemyAi>(w, "Wolf");
    playerAt(w, 2);
    w.t.runFor(2.2);
    EXPECT_FLOAT_EQ(w.player->hitPoints, 100);
    // One hit more than needed, all before the next frame. The following three frames must still
    // pay 50 coins once, not once per frame or per extra hit.
    for (int i = 0; i < 6; ++i)
        wolf.ai->ApplyDamage();
    EXPECT_EQ(wolf.ai->BulletHit, 6);
    w.t.step(3);
    EXPECT_EQ(w.coins(), 50);
}

TEST(Deer, OneHitMakesItFleeAtFiveFromAfarAndTheSecondKillsAndPaysOnce) {
    FieldWorld w;
    auto deer = animal<game::DeerAi>(w, "Deer");
    w.t->create("1").setPosition({40, 0, 0});
    playerAt(w, 200);
    w.t.step(2);
    EXPECT_EQ(deer.agent->speed, 2);
    // The count is written directly to choose the stage: 2 starts the flight, 3 is death. The
    // player stays 200 m away, so distance cannot be what sets it off.
    deer.ai->BulletHit = 2;
    w.t.step(2); // a new waypoint, then the flight
    EXPECT_EQ(deer.agent->speed, 5);
    EXPECT_EQ(deer.agent->destination(), Vec3(40, 0, 0));
    deer.ai->BulletHit = 3;
    w.t.step();
    EXPECT_EQ(w.coins(), 100);
    // Raising the count by hand after death checks that the payment does not depend on the count
    // staying at 3.
    deer.ai->BulletHit = 4;
    deer.ai->ApplyDamage(); // wiring stops counting once dead
    EXPECT_EQ(deer.ai->BulletHit, 4);
    w.t.step(10);
    EXPECT_EQ(w.coins(), 100);
    EXPECT_EQ(w.prefs->getInt("DinoKilled"), 1);
}

TEST(Deer, ThePlayerWithinFifteenMetresMakesItFleeExceptAtExactlySeven) {
    struct Case {
        float playerZ, speed;
    };
    // Fifteen itself is outside the range: 14 flees at 5, while 15 and 16 stay at 2. Seven lies
    // inside it but matches neither side of an inner limit. A new world per case stops one flight
    // from carrying over.
    for (Case c : {Case{14, 5}, Case{7, 2}, Case{15, 2}, Case{16, 2}}) {
        FieldWorld w;
        auto deer = animal<game::DeerAi>(w, "Deer");
        w.t->create("1").setPosition({40, 0, 0});
        deer.agent->speed = 2;
        playerAt(w, c.playerZ);
        w.t.step(3);
        EXPECT_EQ(deer.agent->speed, c.speed) << c.playerZ;
    }
}

// A patrolling stag with the player 200 m away, so its changes of state come from what a test does
// to it. The tracker is a child object that the stag moves to try out patrol points.
struct Stag : ::testing::Test {
    FieldWorld w;
    game::StagAi* stag = nullptr;
    SceneObject* tracker = nullptr;

    void SetUp() override {
        auto s = animal<game::StagAi>(w, "Stag");
        stag = s.ai;
        stag->canPatrol = true;
        tracker = &w.t->create("Tracker", s.object);
        stag->patrolTracker = tracker;
        playerAt(w, 200);
    }
};

TEST_F(Stag, FailingProbesKeepItGrazingAndProbingThenItWalksToTheLastProbedPoint) {
    w.t.step(2); // a walk to where it stands ends at once: it grazes
    ASSERT_TRUE(stag->isIdle);
    EXPECT_EQ(stag->currentState, game::CurrentState::Idle);
    Vec3 before = tracker->position();
    w.t.step();
    EXPECT_NE(tracker->position(), before); // a probe each frame, none reachable without a mesh
    EXPECT_FALSE(stag->pathfound);
    // Steps until the grazing time runs out, whatever its length. The last probed point is then
    // saved before the next frame turns it into the destination.
    while (stag->isIdle)
        w.t.step();
    Vec3 lastProbe = stag->hit;
    w.t.step();
    EXPECT_EQ(stag->currentState, game::CurrentState::Walk);
    EXPECT_EQ(stag->agent->destination(), lastProbe);
    EXPECT_EQ(stag->agent->speed, 2);
}

TEST_F(Stag, AnAlertedStagReachingAnEscapeVanishesASecondLaterAndPaysNothing) {
    auto& body = stag->object().add<BoxCollider>();
    body.isTrigger = true;
    SceneObject& escape = w.t->create("Escape");
    escape.setTag("Points");
    // Half a metre away, the escape already overlaps the stag's trigger box, so the stag arrives
    // without having to travel, which it could not do without a mesh.
    escape.setPosition({0, 0, 0.5f});
    escape.add<SphereCollider>().isTrigger = true;
    Ref<SceneObject> alive = &stag->object();
    stag->isAlerted = true;
    w.t.step();
    EXPECT_EQ(stag->currentState, game::CurrentState::Run);
    EXPECT_EQ(stag->agent->speed, 5);
    EXPECT_EQ(stag->currentPoint.get(), &escape);
    w.t.runFor(0.9);
    EXPECT_TRUE(alive);
    w.t.runFor(0.2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(w.coins(), 0);
}

// No frame is stepped here, so both flags come straight from ApplyDamage. A first hit of 100
// leaves more than 40 points and alerts; another 10 brings it to 40 or less and kills. A single
// 200 kills without alerting.
TEST_F(Stag, ItsZonesAlertItAboveFortyPointsAndKillItAtFortyOrBelow) {
    struct Case {
        std::vector<float> hits;
        bool alerted, dead;
    };
    for (const Case& c :
         {Case{{100}, true, false}, Case{{100, 10}, true, true}, Case{{200}, false, true}}) {
        // A fresh zone starts each case with full points, while the shared stag needs its flags
        // reset by hand.
        auto& zone = w.t->create("Zone").add<game::OnDeath>();
        zone.Ai = stag;
        stag->isAlerted = stag->isDead = false;
        for (float h : c.hits)
            zone.ApplyDamage(h);
        EXPECT_EQ(stag->isAlerted, c.alerted) << c.hits.size();
        EXPECT_EQ(stag->isDead, c.dead) << c.hits.size();
    }
}

TEST_F(Stag, ADeadStagStaysDeadThoughAlertedAndGoesFourSecondsLater) {
    Ref<SceneObject> alive = &stag->object();
    // With both flags set, death must win over the flight that an alert would start. Removal comes
    // about four seconds on: present at 3.9 s, gone by 4.1 s.
    stag->isAlerted = stag->isDead = true;
    w.t.step();
    EXPECT_EQ(stag->currentState, game::CurrentState::Dead);
    EXPECT_EQ(stag->agent->speed, 0);
    w.t.runFor(3.9);
    EXPECT_TRUE(alive);
    w.t.runFor(0.2);
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace field_test
