#pragma once
// What every shot of the rifle looks and sounds like beyond the rifle's own rules: a muzzle
// flash and a kick of the rifle model at each shot, and on a miss a puff where the aim ray
// struck (dust on the ground and stone, bark on wood), with its own sound in the puff's
// template. A hit needs nothing here: the bullet's blood template carries the impact.
#include "engine/core/World.h"

namespace game {

class SniperControllerScrip;

class ShotFeedback : public engine::Behaviour {
public:
    engine::Ref<SniperControllerScrip> Rifle;
    engine::Ref<engine::SceneObject> MuzzleFlash; // template, made at the muzzle
    engine::Ref<engine::SceneObject> DustPuff;    // template, facing away from the struck face
    engine::Ref<engine::SceneObject> BarkPuff;    // template, for colliders tagged "Wood"
    float EffectSeconds = 2;  // how long an effect's object lives (its particles may outlast it)
    float RecoilDegrees = 7;  // the rifle model's upward kick
    float RecoilRecovery = 9; // per second of real time, the share of the kick taken back

    void update() override;

private:
    void onShot();
    void spawn(const engine::SceneObject& effect, engine::Vec3 at, engine::Quat rotation,
               engine::SceneObject* parent = nullptr);
    void settleRecoil();

    bool wasFiring_ = false;
    float kick_ = 0; // degrees the rifle model is pitched up now
};

} // namespace game
