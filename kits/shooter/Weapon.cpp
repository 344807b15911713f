/*
 * Turns trigger presses into hit-scan shots or grenade throws, paced by the game clock. Fire,
 * holdTrigger and update all lead to fireNow, which drops the attempt while reloading or too
 * early, reloads on an empty clip, or goes on to shoot or throwGrenade. Both of those set
 * nextShot_, the game time that tooSoon compares against. The reload, the muzzle flash and the hit
 * marker run as routines over several frames, so onDisable has to undo the state they would have
 * restored.
 */
#include "kits/shooter/Weapon.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "kits/shooter/HitRelay.h"
#include "kits/shooter/ShotWatcher.h"
#include "kits/shooter/SolidRay.h"
#include "kits/shooter/ThrownGrenade.h"

#include <algorithm>

namespace kits {

namespace {
constexpr double kFlashSeconds = 0.06;
constexpr double kMarkSeconds = 10;
constexpr double kHitMarkerSeconds = 0.2;
constexpr float kThrowLift = 3;       // upward speed added to a throw
constexpr float kThrowFromEye = 0.6f; // the grenade leaves this far ahead of the eye
} // namespace

// A gun is judged by its clip; a grenade weapon throws straight from `ammo`, so that is what
// counts for it.
bool Weapon::readyToFire() const {
    return !reloading && !tooSoon() && (isGrenade ? ammo > 0 : ammoInClip > 0);
}

void Weapon::Fire() {
    // Only a press that is early for the fire rate is kept; one made during a reload goes to
    // fireNow, which drops it. The flag holds a single press, so several early ones give one shot.
    if (tooSoon() && !reloading) {
        pressWaiting_ = true;
        return;
    }
    fireNow();
}

void Weapon::holdTrigger() {
    // Grenades are left out so that a held trigger does not throw one after another.
    if (automatic && !isGrenade && !tooSoon()) fireNow();
}

void Weapon::update() {
    if (!pressWaiting_ || tooSoon()) return;
    // Cleared before firing, so the kept press is used up even if it only starts a reload.
    pressWaiting_ = false;
    fireNow();
}

void Weapon::fireNow() {
    if (reloading || tooSoon()) return;
    if (isGrenade) {
        if (ammo > 0) throwGrenade();
        return;
    }
    // Reached when the reload after the last round could not run or was cut short, or when the
    // clip was empty to begin with.
    if (ammoInClip <= 0) {
        Reload();
        return;
    }
    shoot();
    if (ammoInClip <= 0) Reload();
}

void Weapon::shoot() {
    ammoInClip -= 1;
    // At 4 shots a second the next shot is allowed 0.25 s from now; a rate of 0 or less adds no
    // wait.
    nextShot_ = world().clock().game + (fireRate > 0 ? 1.0 / fireRate : 0);
    play(fireSound);
    if (muzzleFlash) startRoutine(flash());
    for (ShotWatcher* watcher : world().findAll<ShotWatcher>())
        watcher->shotFired(*this);
    engine::SceneObject* eye = camera();
    // Without a camera the round is still spent and the watchers told, but no ray is cast.
    if (!eye) return;
    engine::Random& random = world().random();
    // At least one ray flies even if `pellets` is 0 or less. Each ray delivers the full `damage`,
    // so 8 pellets on one target deliver it 8 times.
    for (int i = 0; i < std::max(1, pellets); ++i) {
        engine::Vec3 dir = eye->forward();
        // The random pitch and yaw are applied in the eye's own space and then turned with the
        // eye, so the scatter stays centred on the view wherever it points.
        if (spread > 0)
            dir = eye->rotation() * (engine::fromEuler({random.range(-spread, spread),
                                                        random.range(-spread, spread), 0}) *
                                     engine::kForward);
        shootRay(eye->position(), dir);
    }
}

void Weapon::shootRay(engine::Vec3 origin, engine::Vec3 direction) {
    auto& physics = world().system<engine::Physics>();
    std::string_view field = counterField;
    const engine::SceneObject* shooter = camera();
    // The filter lets the ray pass through any object the camera hangs below, and through triggers
    // that do not hear hits; a trigger that does, such as a hit zone, stops it like a solid
    // collider.
    auto hit = firstAccepted(physics, origin, direction, range, [&](const engine::RaycastHit& h) {
        const engine::SceneObject& o = h.collider->object();
        if (shooter && shooter->isDescendantOf(o)) return false; // the player's own body
        return !h.collider->isTrigger || hearsHits(o, field);
    });
    if (!hit) return;
    // Held by handle: a hit may end the animal, and the watchers are told after it.
    engine::Ref<engine::SceneObject> struck(&hit->collider->object());
    bool heard = deliverHit(*struck, damage, field);
    if (heard) {
        play(fleshSound);
        if (hitMarker) startRoutine(markHit());
    } else if (impactMark) {
        engine::SceneObject& mark =
            world().instantiate(*impactMark, hit->point, engine::lookRotation(hit->normal));
        world().destroy(mark, kMarkSeconds);
    }
    // The handle is tested anew for each watcher, since the hit or an earlier watcher may have
    // ended the object.
    for (ShotWatcher* watcher : world().findAll<ShotWatcher>())
        if (struck) watcher->shotStruck(*this, *struck, hit->distance, heard);
}

void Weapon::throwGrenade() {
    engine::SceneObject* eye = camera();
    // Checked before anything is spent: with no template or no camera the grenade stays in `ammo`.
    if (!grenade || !eye) return;
    ammo -= 1;
    nextShot_ = world().clock().game + (fireRate > 0 ? 1.0 / fireRate : 0);
    engine::Vec3 from = eye->position() + eye->forward() * kThrowFromEye;
    engine::SceneObject& thrown = world().instantiate(*grenade, from, eye->rotation());
    // Set right after the spawn because the grenade takes its launch velocity at its first frame.
    // With throwSpeed 14 and a level view that is 14 ahead and 3 up.
    if (auto* fuse = thrown.get<ThrownGrenade>()) {
        fuse->counterField = counterField;
        fuse->launchVelocity = eye->forward() * throwSpeed + engine::kUp * kThrowLift;
    }
    play(fireSound);
}

bool Weapon::tooSoon() const {
    // The epsilon lets a frame that falls short of nextShot_ by a mere rounding error count as on
    // time.
    return world().clock().game + engine::kClockEpsilon < nextShot_;
}

void Weapon::Reload() {
    if (isGrenade || reloading || ammoInClip >= clipSize || (ammo <= 0 && !endlessReserve)) return;
    startRoutine(reloadRoutine());
}

engine::Routine Weapon::reloadRoutine() {
    reloading = true;
    play(reloadSound);
    co_await engine::wait(reloadTime);
    // Rounds move only after the wait, so an interrupted reload costs none. With a clip of 10
    // holding 3 and a reserve of 5, 7 are wanted and 5 taken: the clip ends at 8, the reserve at
    // 0.
    int wanted = clipSize - ammoInClip;
    int taken = endlessReserve ? wanted : std::min(wanted, ammo);
    ammoInClip += taken;
    if (!endlessReserve) ammo -= taken;
    reloading = false;
}

engine::Routine Weapon::flash() {
    muzzleFlash->setActive(true);
    co_await engine::wait(kFlashSeconds);
    // Tested again because the object may have gone during the wait.
    if (muzzleFlash) muzzleFlash->setActive(false);
    if (hitMarker) hitMarker->setActive(false);
}

engine::Routine Weapon::markHit() {
    hitMarker->setActive(true);
    co_await engine::wait(kHitMarkerSeconds);
    if (hitMarker) hitMarker->setActive(false);
}

void Weapon::onDisable() {
    // Put away mid-reload: the routine stopped with the object, so the reload starts again.
    reloading = false;
    // A press kept from before must not go off when the weapon is next drawn.
    pressWaiting_ = false;
    if (muzzleFlash) muzzleFlash->setActive(false);
    if (hitMarker) hitMarker->setActive(false);
}

engine::SceneObject* Weapon::camera() const {
    return view ? view.get() : world().findWithTag("MainCamera");
}

void Weapon::play(const engine::ClipHandle& clip) {
    if (source && clip) source->playOneShot(clip);
}

static const bool weaponRegistered = engine::reflect<Weapon>("Weapon")
                                         .field("haveWeapon", &Weapon::haveWeapon)
                                         .field("weaponName", &Weapon::weaponName)
                                         .field("damage", &Weapon::damage)
                                         .field("fireRate", &Weapon::fireRate)
                                         .field("automatic", &Weapon::automatic)
                                         .field("clipSize", &Weapon::clipSize)
                                         .field("ammoInClip", &Weapon::ammoInClip)
                                         .field("ammo", &Weapon::ammo)
                                         .field("endlessReserve", &Weapon::endlessReserve)
                                         .field("reloadTime", &Weapon::reloadTime)
                                         .field("range", &Weapon::range)
                                         .field("pellets", &Weapon::pellets)
                                         .field("spread", &Weapon::spread)
                                         .field("isGrenade", &Weapon::isGrenade)
                                         .field("grenade", &Weapon::grenade)
                                         .field("throwSpeed", &Weapon::throwSpeed)
                                         .field("view", &Weapon::view)
                                         .field("muzzleFlash", &Weapon::muzzleFlash)
                                         .field("impactMark", &Weapon::impactMark)
                                         .field("hitMarker", &Weapon::hitMarker)
                                         .field("source", &Weapon::source)
                                         .field("fireSound", &Weapon::fireSound)
                                         .field("reloadSound", &Weapon::reloadSound)
                                         .field("fleshSound", &Weapon::fleshSound)
                                         .field("counterField", &Weapon::counterField)
                                         .field("reloading", &Weapon::reloading)
                                         .op("Fire", &Weapon::Fire)
                                         .op("Reload", &Weapon::Reload)
                                         .done();

} // namespace kits
