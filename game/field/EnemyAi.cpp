/*
 * Makes one decision per update: the hit counter picks the mood (1 unhurt, 2 to 5 hurt, above 5
 * dead) and the distance to the player picks the action within it. Walking and chasing draw on the
 * same timethink countdown, and an update that finds it used up picks a waypoint instead. Strikes
 * are paced by fireCounter, which grows in each update and starts over when a strike goes through.
 */
#include "game/field/EnemyAi.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/field/KillPay.h"
#include "game/frontend/ScoreManager.h"

#include <map>

namespace game {

namespace {
constexpr int kEnemyMostHits = 5;
constexpr float kFar = 30;
constexpr float kHurtFar = 25;
constexpr float kStrikeRange = 3;
constexpr float kEnemyArrived = 2;
constexpr float kWalkSpeed = 2;
constexpr float kRunSpeed = 4.5f;
constexpr float kHurtRunSpeed = 4;
constexpr float kHurtStrikeSpeed = 0.1f;
// Counted in updates, not seconds: at 60 updates a second, 100 of them last about 1.7 s.
constexpr int kEnemyWanderThink = 100;
constexpr int kChaseThink = 200;
constexpr float kGaugeDrop = 0.061f;
constexpr int kEnemyReward = 50;
constexpr double kEnemyRemoveAfter = 3.4;
} // namespace

void EnemyAi::ApplyDamage() {
    countHit(kEnemyMostHits);
}

void EnemyAi::start() {
    agent = object().get<engine::NavAgent>();
    findTargets("Waypoint", 20);
    Player = world().findWithTag("Player");
}

void EnemyAi::update() {
    health = world().findFirst<healthFind>();
    Blood = world().findFirst<bloodFind>(true);
    fireCounter += world().deltaTime();
    float d = refreshPlayerDistance();
    if (BulletHit == 1) {
        if (d > kFar) {
            if (timethink > 0) {
                walk();
            } else {
                chooseWaypoint(kEnemyWanderThink);
            }
        } else if (d > kStrikeRange && d < kFar) {
            if (timethink > 0) {
                timethink -= 1;
                refreshDistance();
                crossFade("run", 0.5f);
                setSpeed(kRunSpeed);
                headForPlayer();
            } else {
                chooseWaypoint(kChaseThink);
            }
        } else if (d < kStrikeRange) {
            headForPlayer();
            setSpeed(0);
            crossFade("shoot", 1);
            strike();
        }
    } else if (BulletHit > kEnemyMostHits) {
        dead();
    } else if (BulletHit >= 2) {
        if (d > kHurtFar) {
            headForPlayer();
            crossFade("run", 1);
            setSpeed(kHurtRunSpeed);
        } else if (d <= kStrikeRange) {
            crossFade("shoot", 1);
            headForPlayer();
            setSpeed(kHurtStrikeSpeed);
            strike();
        }
    }
}

void EnemyAi::walk() {
    timethink -= 1;
    // Within 2 m of the waypoint the animal idles while timethink keeps falling, so the next
    // waypoint comes from update and not from arriving.
    if (refreshDistance() < kEnemyArrived) {
        crossFade("idle", 0.5f);
        standStill();
    } else {
        crossFade("walk", 0.5f);
        setSpeed(kWalkSpeed);
        if (targetPosition) headFor(targetPosition->position());
    }
}

void EnemyAi::strike() {
    // Turning comes before the delay check, so the animal keeps facing the player between strikes.
    // After a long approach fireCounter is already past 2.11 and the first strike goes through at
    // once.
    if (Player) faceTarget(*Player);
    if (fireCounter <= fireDelay) return;
    if (auto* source = object().get<engine::AudioSource>(); source && Attacksound)
        source->playOneShot(Attacksound);
    if (health && health->health) health->health->fillAmount -= kGaugeDrop;
    flashBlood(Blood ? &Blood->object() : nullptr);
    fireCounter = 0;
}

// update calls this in each frame once the counter passes 5; togle lets the pay through a single
// time. Without a GameMaster object the wallet is null, yet the kill is still reported and togle
// cleared.
void EnemyAi::dead() {
    if (auto* source = object().get<engine::AudioSource>()) source->stop();
    setSpeed(0);
    crossFade("die", 0.1f);
    removeOnce(kEnemyRemoveAfter);
    setRigidBodyKinematic(true);
    if (!togle) return;
    engine::SceneObject* holder = world().findByName("GameMaster");
    payKill(world(), holder ? holder->get<ScoreManager>() : nullptr, &object(), kEnemyReward);
    togle = false;
}

// `clip` has to be one of the five keys below, since at() throws std::out_of_range for another
// name. The pose is shown even when the object has no ClipAnimation.
void EnemyAi::crossFade(const std::string& clip, float seconds) {
    static const std::map<std::string, std::string, std::less<>> poses = {
        {"idle", "Idle"}, {"walk", "Walk"}, {"run", "Run"}, {"shoot", "Attack"}, {"die", "Die"}};
    if (auto* clips = object().get<engine::ClipAnimation>()) clips->crossFade(clip, seconds);
    showPose(poses.at(clip));
}

static const bool enemyAiRegistered = [] {
    auto r = engine::reflect<EnemyAi>("EnemyAi");
    reflectWaypointFields(r)
        .field("Attacksound", &EnemyAi::Attacksound)
        .field("health", &EnemyAi::health)
        .field("Blood", &EnemyAi::Blood)
        .field("fireCounter", &EnemyAi::fireCounter)
        .field("fireDelay", &EnemyAi::fireDelay)
        .op("ApplyDamage", &EnemyAi::ApplyDamage);
    return r.done();
}();

} // namespace game
