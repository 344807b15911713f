/*
 * Drives the rifle frame by frame and runs shots and reloads beside that as timed routines. A
 * frame first reads what the camera points at, then blends the rifle model towards NewPosition,
 * which also yields the look input, and finally clamps and applies the two view angles. The scope
 * buttons just set a target position and speed; the per-frame blend does the moving. The routines
 * share firingGun and ReloadingGun with the rest: the flags keep shots and reloads from
 * overlapping and hold the view still.
 */
#include "game/sniper/SniperControllerScrip.h"

#include "game/hud/TimedBanner.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/frontend/HuntWatcher.h"
#include "game/sniper/BulletScript.h"
#include "game/sniper/DeerBodyPart.h"
#include "game/sniper/DeerEnemyAI.h"
#include "game/sniper/SniperLayers.h"
#include "kits/shooter/SolidRay.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {
// Being squared, this stands for 0.00001 units. The blend closes a fraction of the gap per frame,
// so without a tolerance it might never count as arrived.
constexpr float kSamePlace = 1e-10f; // squared distance below which two positions are equal
constexpr float kHipFieldOfView = 60;
constexpr float kScopeNarrowest = 20; // field of view at slider value 0
constexpr float kScopeWidening = 40;  // added at slider value 1
constexpr float kSlowestAimFactor = 0.1f;
// At slider 0.2 the look factor is 0.2, but at 0.19 it drops to 0.1. Below 0.1 the fixed factor is
// the larger one, so the view still turns at slider 0.
constexpr float kSlowAimBelow = 0.2f;
constexpr double kSmokeSeconds = 1;
constexpr engine::Color kOnTarget{1, 0, 0, 1};
constexpr engine::Color kOffTarget{0, 0, 0, 1};
constexpr int kAimIterations = 8;

bool samePlace(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    return glm::dot(d, d) < kSamePlace;
}

// The shortest decimal form of a number: 4, 100, 2.5.
std::string shortest(float value) {
    // No float's shortest form needs 32 characters, so the error code is not checked. to_chars
    // writes no terminator; the returned end pointer gives the length.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Takes either a scene object or a component; for a component it switches the whole object that
// carries it. An unset reference is skipped, so callers need no check.
template <class T>
void show(const engine::Ref<T>& target, bool on) {
    if (T* t = target.get()) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            t->setActive(on);
        else
            t->object().setActive(on);
    }
}

// Yaw is measured from +z towards +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yawOf(engine::Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// Positive pitch looks down.
float pitchOf(engine::Vec3 direction) {
    // Rounding can push a normalised y just past 1, where asin gives NaN, hence the clamp.
    // Straight down gives 90. The direction must not have zero length.
    return glm::degrees(-std::asin(engine::clampf(glm::normalize(direction).y, -1, 1)));
}

// Brings an angle into -180 to 180, so that a turn takes the short way round: 350 becomes -10.
float wrapDegrees(float angle) {
    return std::remainder(angle, 360.0f);
}

} // namespace

// Sets the hip as the blend's target without moving the model there; update covers the distance.
void SniperControllerScrip::start() {
    NewPosition = IdlePosition;
    // Replaces whatever anim held with the animator found on the rifle model.
    if (HandsWitAnim) anim = HandsWitAnim->get<engine::Animator>();
    playState("Ready");
    playOnce(ReloadingClip);
    show(ScopePanel, false);
    show(Reloading, false);
    show(CrossHair, true);
}

// The readout comes before this frame's turn, so it describes the view as the last applyLook left
// it.
void SniperControllerScrip::update() {
    showAimReadout();
    engine::Vec2 look = moveRifle();
    showAmmo();
    // Positive pitch looks down, so upward look input is subtracted. Clamping the stored angles,
    // not just the applied ones, means input past a limit does not pile up.
    rotationX = engine::clampf(rotationX - look.y, ClampValueY.x, ClampValueY.y);
    rotationY = engine::clampf(rotationY + look.x, ClampValueX.x, ClampValueX.y);
    applyLook();
}

// Shared by the crosshair readout and the shot, so both judge the same ray. A returned hit has a
// non-null collider; a missing camera counts as hitting nothing.
std::optional<SniperControllerScrip::AimHit> SniperControllerScrip::castAimRay() const {
    if (!CameraMain) return std::nullopt;
    auto hit = world().system<engine::Physics>().raycast(
        CameraMain->position(), CameraMain->forward(), engine::Physics::kUnlimited, kAimLayers);
    if (!hit || !hit->collider) return std::nullopt;
    return AimHit{hit->collider, hit->point};
}

void SniperControllerScrip::showAimReadout() {
    auto hit = castAimRay();
    engine::Color crossHairColor = kOffTarget;
    // The tag is read from the struck collider's own object, while the animal's script may sit on
    // a parent.
    if (hit && hit->collider->object().tag() == "NPC") {
        const engine::SceneObject& struck = hit->collider->object();
        if (auto* animal = struck.getInParent<DeerEnemyAI>(); animal && AnimalName)
            AnimalName->setText(animal->AnimalName);
        // Measured from the rifle body to the struck object's origin, not to the point hit, and
        // cut to whole units: 87.9 shows as 87m.
        float metres = glm::distance(object().position(), struck.position());
        if (Distance) Distance->setText(std::to_string(static_cast<long long>(metres)) + "m");
        crossHairColor = kOnTarget;
    } else {
        if (Distance) Distance->setText("");
        if (AnimalName) AnimalName->setText("");
    }
    if (CrossHair) CrossHair->color = crossHairColor;
}

// Has three cases: travelling between positions, resting at the hip and resting at the scope. The
// position is read before the step, so arrival is noticed on a later frame.
engine::Vec2 SniperControllerScrip::moveRifle() {
    const auto& input = world().system<engine::Input>();
    engine::Vec2 look = sensitivity * engine::Vec2(input.axis("Mouse X"), input.axis("Mouse Y"));
    engine::SceneObject* hands = HandsWitAnim.get();
    if (!hands) return look;
    engine::Vec3 at = hands->localPosition();
    if (!samePlace(at, NewPosition)) {
        // Swapspeed 10 in a 0.02 s frame covers a fifth of the remaining way. The cap at 1 stops a
        // long frame from overshooting the target.
        float t = engine::clampf(Swapspeed * world().deltaTime(), 0, 1);
        hands->setLocalPosition(glm::mix(at, NewPosition, t));
        // Scoping is cleared when leaving the scope, so the first frame of the way back removes
        // the overlay and shows the model again.
        if (!Scoping) {
            show(ScopePanel, false);
            hands->setActive(true);
            show(CrossHair, true);
        }
        return look;
    }
    // The model has arrived at NewPosition; if that is not the scope position, it is the hip. Here
    // both a shot and a reload freeze the view, while in the scope a shot alone does.
    if (!samePlace(at, ScopePosition)) // resting at the hip
        return firingGun || ReloadingGun ? engine::Vec2(0) : look;
    // Returning before the model is hidden keeps it visible for the rest of a shot, as
    // FireOneBullet has switched it on.
    if (firingGun) return engine::Vec2(0);
    show(ScopePanel, true);
    hands->setActive(false);
    show(CrossHair, false);
    float zoom = Slider ? Slider->value : 1;
    // Slider 0 gives 20 degrees, 0.5 gives 40 and 1 gives 60, the same as at the hip.
    setZoom(kScopeNarrowest + kScopeWidening * zoom);
    // Fine aim when zoomed far in.
    return (zoom < kSlowAimBelow ? kSlowestAimFactor : zoom) * look;
}

void SniperControllerScrip::showAmmo() {
    if (AmmoRemainingText)
        AmmoRemainingText->setText(shortest(Ammo_Current) + "/" + shortest(TotalAmmo));
}

// Overwrites all three angles of the camera parent, but keeps the body's own x and z.
void SniperControllerScrip::applyLook() {
    if (CameraAnimParent) CameraAnimParent->setLocalEuler({rotationX, 0, 0});
    engine::Vec3 body = object().localEuler();
    object().setLocalEuler({body.x, rotationY, body.z});
}

void SniperControllerScrip::setZoom(float fieldOfView) {
    if (!CameraMain) return;
    if (auto* camera = CameraMain->get<engine::Camera>()) camera->fieldOfView = fieldOfView;
}

void SniperControllerScrip::playOnce(const engine::ClipHandle& clip) {
    if (Source && clip) Source->playOneShot(clip);
}

void SniperControllerScrip::playState(const char* state) {
    if (anim) anim->play(state, 0, 0);
}

void SniperControllerScrip::SetPositionScope() {
    NewPosition = ScopePosition;
    Swapspeed = ScopeSwapSpeed;
    invokeLater("Scopingg", ScopeSwapSpeed * world().deltaTime());
    // Starts at the wide end, where the field of view equals the hip's, so scoping in does not
    // jump the zoom.
    if (Slider) Slider->setValue(1);
}

// Setting the flag stops moveRifle from restoring the hip display while the blend is still under
// way.
void SniperControllerScrip::Scopingg() {
    Scoping = true;
    show(ScopePanel, true);
    show(HandsWitAnim, false);
    show(CrossHair, false);
}

void SniperControllerScrip::SetPositionIdle() {
    // A scope-in still waiting to raise the overlay must not raise it at the hip.
    cancelInvokes();
    NewPosition = IdlePosition;
    Swapspeed = IdleSwapSpeed;
    Scoping = false;
    // moveRifle sets the zoom at the scope but does not reset it at the hip, so it is restored
    // here.
    setZoom(kHipFieldOfView);
}

// A press during a shot or reload with rounds left does nothing. With an empty clip it asks for a
// reload, which Reload itself may refuse.
void SniperControllerScrip::FireBullet() {
    if (Ammo_Current > 0 && !firingGun && !ReloadingGun) {
        Ammo_Current -= 1;
        // Watchers hear of the shot before FireOneBullet can tell them of its hit.
        tellHuntWatchers(world(), [](HuntWatcher& w) { w.shotFired(); });
        playState("Fire");
        startRoutine(FireOneBullet());
    } else if (Ammo_Current <= 0) {
        Reload();
    }
}

// The ray cast at the trigger decides the hit; the bullet object merely flies to the point already
// found. Without a hit zone, the shot is just the sound and the wait.
engine::Routine SniperControllerScrip::FireOneBullet() {
    firingGun = true;
    playOnce(FireAndLoad);
    auto hit = castAimRay();
    DeerBodyPart* zone = hit ? hit->collider->object().get<DeerBodyPart>() : nullptr;
    if (zone && CameraMain) {
        float distance = glm::distance(CameraMain->position(), hit->point);
        std::string part = engine::enumName(zone->Part);
        tellHuntWatchers(world(), [&](HuntWatcher& w) { w.shotHit(distance, part); });
    }
    if (zone && Bullet && BulletFirePos) {
        show(HandsWitAnim, true);
        engine::SceneObject& muzzle = *BulletFirePos;
        engine::SceneObject& bullet =
            world().instantiate(*Bullet, muzzle.position(), muzzle.rotation());
        if (auto* flight = bullet.get<BulletScript>())
            flight->SetBullet(CameraMain.get(), zone, muzzle.position(), hit->point);
        // The smoke is a child of the muzzle, so it moves with the rifle until it is removed.
        if (BulletSmoke)
            world().destroy(
                world().instantiate(*BulletSmoke, muzzle.position(), muzzle.rotation(), &muzzle),
                kSmokeSeconds);
        if (HitInfo) {
            HitInfo->setText(engine::enumName(zone->Part) + " Hit");
            show(HitInfo, true);
        }
        if (ZoneBanner) ZoneBanner->Show(engine::enumName(zone->Part) + " Hit");
    }
    co_await engine::wait(FirewaitTime);
    // Must be cleared before the call below, since Reload refuses while a shot is running. This is
    // how the last round of a clip starts a reload unasked.
    firingGun = false;
    if (Ammo_Current <= 0) Reload();
}

void SniperControllerScrip::Reload() {
    // A full clip is left alone, and a running reload is not restarted.
    if (AmmoInClip > Ammo_Current && !ReloadingGun && !firingGun) {
        playState("Reload");
        playOnce(ReloadingClip);
        startRoutine(ReloadinCourtine());
    }
}

engine::Routine SniperControllerScrip::ReloadinCourtine() {
    show(Reloading, true);
    ReloadingGun = true;
    co_await engine::wait(ReloadingwaitTime);
    ReloadingGun = false;
    // The reserve pays for the rounds loaded and may go below zero: it never limits reloading.
    TotalAmmo = TotalAmmo + Ammo_Current - AmmoInClip;
    // Must follow the reserve's sum, which needs the old count: with 2 of 5 rounds left and 100 in
    // reserve, the reserve becomes 97.
    Ammo_Current = AmmoInClip;
    show(Reloading, false);
}

void SniperControllerScrip::AimAt(engine::SceneObject* target) {
    if (!target || !CameraMain) {
        engine::log::game::warning("AimAt: nothing to aim at");
        return;
    }
    engine::Vec3 aimPoint = kits::aimPointOf(*target);
    // The camera sits off the pivots, so the angles are refined a few times.
    for (int i = 0; i < kAimIterations; ++i) {
        // Puts the angles found so far on the rig, so that the camera position and forward read
        // below match them.
        applyLook();
        engine::Vec3 wanted = aimPoint - CameraMain->position();
        // With the camera on the aim point there is no direction to turn to.
        if (glm::dot(wanted, wanted) < kSamePlace) break;
        engine::Vec3 facing = CameraMain->forward();
        // Adds the remaining error to the current yaw: wanted 170 and facing -175 differ by 345,
        // which wraps to a turn of -15.
        rotationY = engine::clampf(rotationY + wrapDegrees(yawOf(wanted) - yawOf(facing)),
                                   ClampValueX.x, ClampValueX.y);
        rotationX = engine::clampf(rotationX + pitchOf(wanted) - pitchOf(facing), ClampValueY.x,
                                   ClampValueY.y);
    }
    // The loop's last round changes the angles after its own applyLook, so they are applied once
    // more.
    applyLook();
}

// Bullet may stay unset, but a template without a BulletScript is rejected here rather than
// launched with no flight.
static void checkRig(const SniperControllerScrip& rifle) {
    if (!rifle.HandsWitAnim || !rifle.CameraAnimParent || !rifle.CameraMain)
        throw engine::FieldError("HandsWitAnim, CameraAnimParent and CameraMain must be set");
    if (rifle.Bullet && !rifle.Bullet->get<BulletScript>())
        throw engine::FieldError("Bullet must be a template carrying a BulletScript");
}

// The constant exists so that this chain runs during static initialisation. The strings are the
// registered names, separate from the C++ ones.
static const bool sniperControllerScripRegistered =
    engine::reflect<SniperControllerScrip>("SniperControllerScrip")
        .field("HandsWitAnim", &SniperControllerScrip::HandsWitAnim)
        .field("anim", &SniperControllerScrip::anim)
        .field("CameraAnimParent", &SniperControllerScrip::CameraAnimParent)
        .field("IdlePosition", &SniperControllerScrip::IdlePosition)
        .field("ScopePosition", &SniperControllerScrip::ScopePosition)
        .field("NewPosition", &SniperControllerScrip::NewPosition)
        .field("IdleSwapSpeed", &SniperControllerScrip::IdleSwapSpeed)
        .field("ScopeSwapSpeed", &SniperControllerScrip::ScopeSwapSpeed)
        .field("Swapspeed", &SniperControllerScrip::Swapspeed)
        .field("TotalAmmo", &SniperControllerScrip::TotalAmmo)
        .field("AmmoInClip", &SniperControllerScrip::AmmoInClip)
        .field("Ammo_Current", &SniperControllerScrip::Ammo_Current)
        .field("FirewaitTime", &SniperControllerScrip::FirewaitTime)
        .field("ReloadingwaitTime", &SniperControllerScrip::ReloadingwaitTime)
        .field("AmmoRemainingText", &SniperControllerScrip::AmmoRemainingText)
        .field("ScopePanel", &SniperControllerScrip::ScopePanel)
        .field("CrossHair", &SniperControllerScrip::CrossHair)
        .field("HitInfo", &SniperControllerScrip::HitInfo)
        .field("ZoneBanner", &SniperControllerScrip::ZoneBanner)
        .field("Reloading", &SniperControllerScrip::Reloading)
        .field("Distance", &SniperControllerScrip::Distance)
        .field("AnimalName", &SniperControllerScrip::AnimalName)
        .field("Slider", &SniperControllerScrip::Slider)
        .field("CameraMain", &SniperControllerScrip::CameraMain)
        .field("rotationX", &SniperControllerScrip::rotationX)
        .field("rotationY", &SniperControllerScrip::rotationY)
        .field("ClampValueY", &SniperControllerScrip::ClampValueY)
        .field("ClampValueX", &SniperControllerScrip::ClampValueX)
        .field("sensitivity", &SniperControllerScrip::sensitivity)
        .field("BulletFirePos", &SniperControllerScrip::BulletFirePos)
        .field("BulletSmoke", &SniperControllerScrip::BulletSmoke)
        .field("Source", &SniperControllerScrip::Source)
        .field("FireAndLoad", &SniperControllerScrip::FireAndLoad)
        .field("ReloadingClip", &SniperControllerScrip::ReloadingClip)
        .field("firingGun", &SniperControllerScrip::firingGun)
        .field("ReloadingGun", &SniperControllerScrip::ReloadingGun)
        .field("Scoping", &SniperControllerScrip::Scoping)
        .field("Bullet", &SniperControllerScrip::Bullet)
        .op("FireBullet", &SniperControllerScrip::FireBullet)
        .op("Reload", &SniperControllerScrip::Reload)
        .op("SetPositionScope", &SniperControllerScrip::SetPositionScope)
        .op("SetPositionIdle", &SniperControllerScrip::SetPositionIdle)
        .op("Scopingg", &SniperControllerScrip::Scopingg)
        .op("AimAt", &SniperControllerScrip::AimAt)
        .routine("FireOneBullet", &SniperControllerScrip::FireOneBullet)
        .routine("ReloadinCourtine", &SniperControllerScrip::ReloadinCourtine)
        .validate(&checkRig)
        .done();

} // namespace game
