#pragma once
// A weapon of the kit. A gun fires hit-scan rays through the centre of the view: each shot
// takes a round from the clip, at most `fireRate` shots a second, and an empty clip reloads by
// itself from the reserve `ammo`. A press that comes before the rate allows is kept and fires as
// soon as it does, so no press is lost; an `automatic` gun also fires for as long as the trigger
// is held (holdTrigger each frame). The grenade weapon (`isGrenade`) throws its template as a
// rigid body instead, one of `ammo` per throw. Hits go through deliverHit (HitRelay.h).
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <string>

namespace kits {

class Weapon : public engine::Behaviour {
public:
    bool haveWeapon = false; // the player carries it
    std::string weaponName;
    float damage = 25;
    float fireRate = 4; // shots a second
    bool automatic = false;
    int clipSize = 10;
    int ammoInClip = 10;
    int ammo = 60; // reserve rounds; grenades left for the grenade weapon
    // Reloads never run dry (the free sidearm): a player out of rounds for the bought guns can
    // still finish a wave.
    bool endlessReserve = false;
    float reloadTime = 1.5f;
    float range = 300;
    int pellets = 1;  // rays per shot (a shotgun's spread)
    float spread = 0; // degrees off the centre a pellet may stray
    bool isGrenade = false;
    engine::Ref<engine::SceneObject> grenade; // the template thrown
    float throwSpeed = 14;
    engine::Ref<engine::SceneObject> view; // the camera; the "MainCamera" object when unset
    engine::Ref<engine::SceneObject> muzzleFlash;
    engine::Ref<engine::SceneObject> impactMark; // template left where a shot strikes scenery
    engine::Ref<engine::SceneObject> hitMarker;  // shown a moment when a shot strikes flesh
    engine::Ref<engine::AudioSource> source;
    engine::ClipHandle fireSound;
    engine::ClipHandle reloadSound;
    engine::ClipHandle fleshSound;
    std::string counterField; // the hit counter raised on default-layer targets (HitRelay.h)
    bool reloading = false;

    // A press of the trigger: fires (or throws) once, now or as soon as the fire rate allows;
    // an empty clip starts a reload instead.
    void Fire();
    // The trigger kept down this frame: an automatic gun fires when the rate allows.
    void holdTrigger();
    void Reload();
    bool readyToFire() const;

    void update() override;
    void onDisable() override;

private:
    void fireNow();
    bool tooSoon() const;
    void shoot();
    void throwGrenade();
    void shootRay(engine::Vec3 origin, engine::Vec3 direction);
    engine::SceneObject* camera() const;
    void play(const engine::ClipHandle& clip);
    engine::Routine reloadRoutine();
    engine::Routine flash();
    engine::Routine markHit();

    double nextShot_ = 0;       // game time of the next allowed shot
    bool pressWaiting_ = false; // a press came too soon and fires when the rate allows
};

} // namespace kits
