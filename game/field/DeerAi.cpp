/*
 * Runs the deer as a state machine on BulletHit: at 1 it walks between waypoints or flees when the
 * player is near, at 2 it flees at any distance, and from 3 it is dead. timethink drops by one per
 * update spent walking or fleeing, so it counts frames, not seconds; when it runs out, another
 * waypoint is chosen.
 */
#include "game/field/DeerAi.h"

#include "engine/core/Log.h"
#include "game/field/GameMaster.h"

namespace game {

namespace {
constexpr int kMostHitsByWiring = 2;
constexpr float kNear = 15;
constexpr float kOddDistance = 7; // a distance that, exactly, leaves the deer as it is
constexpr float kArrived = 2;
constexpr int kThink = 200;
constexpr double kRemoveAfter = 4.4;
} // namespace

void DeerAi::ApplyDamage() {
    countHit(kMostHitsByWiring);
}

void DeerAi::start() {
    togle = true;
    Player = world().findWithTag("Player");
    findTargets("", 10);
    agent = object().get<engine::NavAgent>();
    anim = object().get<engine::Animator>();
}

void DeerAi::update() {
    Player = world().findWithTag("Player");
    float d = refreshPlayerDistance();
    if (BulletHit == 1) {
        if (d > kNear) {
            if (timethink > 0)
                walk();
            else
                chooseWaypoint(kThink);
        } else if (d < kNear && d != kOddDistance) {
            flee();
        }
    } else if (BulletHit == 2) {
        flee();
    } else if (BulletHit >= 3) {
        dead();
    }
}

// Closer than 2 to its waypoint the deer stands, but timethink keeps falling, so the pause ends
// when update() picks a new target.
void DeerAi::walk() {
    timethink -= 1;
    if (refreshDistance() < kArrived) {
        setAnimState(0);
        standStill();
    } else {
        setAnimState(1);
        setSpeed(walkSpeed);
        if (targetPosition) headFor(targetPosition->position());
    }
}

// Runs towards a waypoint, not directly away from the player. Unlike walk() it does not stop on
// arrival.
void DeerAi::flee() {
    if (timethink <= 0) {
        chooseWaypoint(kThink);
        return;
    }
    timethink -= 1;
    refreshDistance();
    setAnimState(2);
    setSpeed(runSpeed);
    if (targetPosition) headFor(targetPosition->position());
}

void DeerAi::dead() {
    setSpeed(0);
    setAnimState(3);
    removeOnce(kRemoveAfter);
    setRigidBodyKinematic(true);
    // dead() runs on each update until the deer is removed, so this flag limits the score to one
    // payment. It is cleared even when no director is found.
    if (!togle) return;
    if (auto* director = world().findFirst<GameMaster>()) director->AddScoreFor(&object());
    togle = false;
}

void DeerAi::setAnimState(int value) {
    if (anim) anim->setInt("animState", value);
}

static const bool deerAiRegistered = [] {
    auto r = engine::reflect<DeerAi>("DeerAi");
    reflectWaypointFields(r)
        .field("walkSpeed", &DeerAi::walkSpeed)
        .field("runSpeed", &DeerAi::runSpeed)
        .field("anim", &DeerAi::anim)
        .op("ApplyDamage", &DeerAi::ApplyDamage);
    return r.done();
}();

} // namespace game
