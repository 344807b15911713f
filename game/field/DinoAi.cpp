/*
 * Chooses the dinosaur's behaviour on each update from BulletHit and the distance to the player.
 * At 1 it wanders, charges or attacks by distance; once wounded it pursues the player however far
 * away; past the hit limit it dies. Charging and attacking both head for the player, and attack()
 * deals damage at intervals measured by fireCounter. Clip changes go through crossFade(), which
 * keeps the shown pose in step.
 */
#include "game/field/DinoAi.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/field/GameMaster.h"
#include "game/field/KillPay.h"
#include "game/field/bloodFind.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/ScoreManager.h"
#include "kits/shooter/FpsPlayer.h"

namespace game {

namespace {
constexpr int kDinoMostHits = 3;
constexpr float kDinoNear = 35;
constexpr float kDinoArrived = 2;
constexpr int kDinoWanderThink = 200;
constexpr float kStrike = 10;
constexpr int kDinoReward = 40;
constexpr double kDinoRemoveAfter = 4.4;
} // namespace

void DinoAi::ApplyDamage() {
    countHit(kDinoMostHits);
}

void DinoAi::start() {
    agent = object().get<engine::NavAgent>();
    findTargets("Waypoint", 10);
    Player = world().findWithTag("Player");
    if (auto* overlay = world().findFirst<bloodFind>(true)) pain = &overlay->object();
}

void DinoAi::update() {
    // Grows in every state, so a dinosaur that has not struck for longer than fireDelay strikes on
    // the first update within reach.
    fireCounter += world().deltaTime();
    float d = refreshPlayerDistance();
    if (BulletHit == 1) {
        if (d > kDinoNear) {
            if (timethink > 0) {
                setRigidBodyKinematic(true);
                walk();
            } else {
                chooseWaypoint(kDinoWanderThink);
            }
        } else if (d > attackDist && d < kDinoNear) {
            charge(true);
        } else if (d < attackDist) {
            attack(true);
        }
    } else if (BulletHit > kDinoMostHits) {
        // Tested before the wounded branch, whose condition would also match. With a limit of 3,
        // values 2 and 3 pursue and 4 is dead.
        dead();
    } else if (BulletHit >= 2) {
        if (d > attackDist)
            charge(false);
        else if (d < attackDist)
            attack(world().prefs().getString(prefkeys::kSoundOn) == "True");
    }
}

void DinoAi::walk() {
    timethink -= 1;
    // On arrival it idles until timethink runs out and update() chooses the next waypoint.
    if (refreshDistance() < kDinoArrived) {
        crossFade("Idle", 0.5f);
        standStill();
    } else {
        crossFade("Walk", 0.5f);
        setSpeed(Speed);
        if (targetPosition) headFor(targetPosition->position());
    }
}

void DinoAi::charge(bool kinematic) {
    headForPlayer();
    crossFade("Run", 1);
    setRigidBodyKinematic(kinematic);
    setSpeed(runSpeed);
}

void DinoAi::attack(bool withSound) {
    headForPlayer();
    setSpeed(0);
    crossFade("Attack", 0.1f);
    setRigidBodyKinematic(true);
    if (Player) faceTarget(*Player);
    // The pose and the facing are renewed on each update, but only a strike gets past here. With a
    // fireDelay of 2, strikes come a little over 2 seconds apart.
    if (fireCounter <= fireDelay) return;
    if (withSound)
        if (auto* source = object().get<engine::AudioSource>(); source && Attacksound)
            source->playOneShot(Attacksound);
    if (auto* player = Player ? Player->get<kits::FpsPlayer>() : nullptr)
        player->TakeDamage(kStrike);
    flashBlood(pain.get());
    // Restarts the interval even if no FpsPlayer was there to take the damage.
    fireCounter = 0;
}

void DinoAi::dead() {
    setSpeed(0);
    crossFade("Death", 0.1f);
    removeOnce(kDinoRemoveAfter);
    if (auto* source = object().get<engine::AudioSource>()) source->stop();
    setRigidBodyKinematic(true);
    // Death is handled again on each update until removal; the flag keeps the enemy count and the
    // reward to a single change.
    if (!togle) return;
    engine::SceneObject* manager = world().findByName("GameManager");
    if (manager)
        if (auto* director = manager->get<GameMaster>()) director->totalEnemy -= 1;
    // Called even without a GameManager object, then with a null score manager.
    payKill(world(), manager ? manager->get<ScoreManager>() : nullptr, &object(), kDinoReward);
    togle = false;
}

void DinoAi::crossFade(const std::string& clip, float seconds) {
    if (auto* clips = object().get<engine::ClipAnimation>()) clips->crossFade(clip, seconds);
    // The pose for the "Death" clip is named "Die"; the other clips share their name with the
    // pose.
    showPose(clip == "Death" ? "Die" : clip);
}

static const bool dinoAiRegistered = [] {
    auto r = engine::reflect<DinoAi>("DinoAi");
    reflectWaypointFields(r)
        .field("Attacksound", &DinoAi::Attacksound)
        .field("Speed", &DinoAi::Speed)
        .field("runSpeed", &DinoAi::runSpeed)
        .field("attackDist", &DinoAi::attackDist)
        .field("pain", &DinoAi::pain)
        .field("fireCounter", &DinoAi::fireCounter)
        .field("fireDelay", &DinoAi::fireDelay)
        .op("ApplyDamage", &DinoAi::ApplyDamage);
    return r.done();
}();

} // namespace game
