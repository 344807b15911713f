/*
 * Watches the rifle's firing flag and reacts once when it rises: onShot spawns the flash, sets the
 * kick and casts the aim ray for a miss puff. settleRecoil then fades the kick on each update,
 * after onShot, so a new kick shows in the same update.
 */
#include "game/sniper/ShotFeedback.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/sniper/DeerBodyPart.h"
#include "game/sniper/SniperControllerScrip.h"
#include "game/sniper/SniperLayers.h"

#include <cmath>

namespace game {

void ShotFeedback::update() {
    const SniperControllerScrip* rifle = Rifle.get();
    bool firing = rifle && rifle->firingGun;
    // The flag stays up for the rifle's whole firing wait, so the previous value is needed to
    // react once per shot.
    if (firing && !wasFiring_) onShot();
    wasFiring_ = firing;
    settleRecoil();
}

void ShotFeedback::onShot() {
    const SniperControllerScrip& rifle = *Rifle;
    // The flash is parented to the muzzle so that it follows the rifle while it lives.
    if (engine::SceneObject* muzzle = rifle.BulletFirePos.get(); muzzle && MuzzleFlash)
        spawn(*MuzzleFlash, muzzle->position(), muzzle->rotation(), muzzle);
    kick_ = RecoilDegrees;
    const engine::SceneObject* camera = rifle.CameraMain.get();
    if (!camera) return;
    // The same ray as the rifle's shot: what it strikes without a hit zone is a miss.
    auto hit = world().system<engine::Physics>().raycast(camera->position(), camera->forward(),
                                                         engine::Physics::kUnlimited, kAimLayers);
    if (!hit || !hit->collider || hit->collider->object().get<DeerBodyPart>()) return;
    const engine::SceneObject& struck = hit->collider->object();
    // Wood without a bark template falls back to dust; with neither template set, no puff is made.
    const engine::Ref<engine::SceneObject>& puff =
        struck.tag() == "Wood" && BarkPuff ? BarkPuff : DustPuff;
    if (puff) spawn(*puff, hit->point, engine::lookRotation(hit->normal));
}

void ShotFeedback::spawn(const engine::SceneObject& effect, engine::Vec3 at, engine::Quat rotation,
                         engine::SceneObject* parent) {
    world().destroy(world().instantiate(effect, at, rotation, parent), EffectSeconds);
}

void ShotFeedback::settleRecoil() {
    engine::SceneObject* hands = Rifle ? Rifle->HandsWitAnim.get() : nullptr;
    if (!hands) return;
    float before = kick_;
    // Exponential decay makes the result independent of the frame rate: at recovery 9, a kick of 7
    // degrees falls to about 2.85 after 0.1 seconds, in one step or in several.
    kick_ *= std::exp(-RecoilRecovery * float(world().clock().realDelta));
    if (kick_ < 0.01f) kick_ = 0;
    // The update in which the kick reaches zero still writes the level pitch; after that the
    // model's rotation is left alone.
    if (before == 0 && kick_ == 0) return;
    engine::Vec3 e = hands->localEuler();
    hands->setLocalEuler({-kick_, e.y, e.z}); // a negative pitch lifts the muzzle
}

static const bool shotFeedbackRegistered =
    engine::reflect<ShotFeedback>("ShotFeedback")
        .field("Rifle", &ShotFeedback::Rifle)
        .field("MuzzleFlash", &ShotFeedback::MuzzleFlash)
        .field("DustPuff", &ShotFeedback::DustPuff)
        .field("BarkPuff", &ShotFeedback::BarkPuff)
        .field("EffectSeconds", &ShotFeedback::EffectSeconds)
        .field("RecoilDegrees", &ShotFeedback::RecoilDegrees)
        .field("RecoilRecovery", &ShotFeedback::RecoilRecovery)
        .done();

} // namespace game
