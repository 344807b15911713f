#include "game/sniper/BulletScript.h"

#include "engine/core/Reflection.h"
#include "game/sniper/DeerEnemyAI.h"
#include "kits/shooter/SolidRay.h"

namespace game {

namespace {
constexpr engine::Vec3 kCloseOrbit{3, 1, -1.5f}; // bullet camera after impact, local
constexpr float kFlightOrbitFactor = 10;         // the camera circles faster in flight
constexpr double kBloodSeconds = 0.2;
constexpr double kCameraShotSeconds = 2;
} // namespace

void BulletScript::onEnable() {
    world().setTimeScale(kSlowMotion);
}

void BulletScript::start() {
    world().setTimeScale(kSlowMotion);
}

void BulletScript::SetBullet(engine::SceneObject* ReferedObj, DeerBodyPart* hitt,
                             engine::Vec3 StartPos1, engine::Vec3 EndPos1) {
    hit = hitt;
    DeerEnemyAI* animal = hitt ? hitt->object().getInParent<DeerEnemyAI>() : nullptr;
    target_ = animal ? &animal->object() : nullptr;
    ReferenceObj = ReferedObj;
    StartPos = StartPos1;
    EndPos = EndPos1;
    if (BulletObj) BulletObj->setActive(true);
    if (ReferenceObj) ReferenceObj->setActive(false);
}

void BulletScript::update() {
    float dt = world().deltaTime();
    engine::SceneObject* camera = Cameraa.get();
    if (glm::distance(object().position(), EndPos) < kArrivalDistance) {
        if (!funcCalled) {
            callTheFunction();
            if (camera) camera->setLocalPosition(kCloseOrbit);
        }
        if (camera) {
            camera->lookAt(EndPos);
            camera->rotateAround(object().position(), engine::kUp, CameraRotate * dt);
        }
        return;
    }
    fly(dt);
    if (camera) {
        camera->rotateAround(object().position(), engine::kUp,
                             kFlightOrbitFactor * CameraRotate * dt);
        // The orbit alone would swing the view off the animal, onto whatever stands beside it.
        camera->lookAt(targetCentre());
    }
    double scale = world().timeScale();
    world().setTimeScale(scale + (kFlightScale - scale) * engine::clampf(LerpTime * dt, 0, 1));
}

void BulletScript::fly(float dt) {
    // The step is a share of the whole path, so flight time does not depend on distance: Speed 2
    // takes 0.5 s of game time. On a path of 100 with dt 0.01 the step is 2, and with 1.5 left the
    // bullet is put exactly on EndPos.
    engine::Vec3 step = Speed * (EndPos - StartPos) * dt;
    // A long frame must not carry the bullet past its end point, or it would never arrive.
    float left = glm::distance(object().position(), EndPos);
    if (glm::dot(step, step) >= left * left)
        object().setPosition(EndPos);
    else
        object().translate(step);
}

engine::Vec3 BulletScript::targetCentre() const {
    if (const engine::SceneObject* animal = target_.get()) return kits::aimPointOf(*animal);
    return EndPos;
}

void BulletScript::SkipToImpact() {
    // Only the position changes; the next update() finds the distance below kArrivalDistance and
    // runs the normal impact. After the impact a skip does nothing.
    if (!funcCalled) object().setPosition(EndPos);
}

void BulletScript::callTheFunction() {
    world().setTimeScale(1);
    funcCalled = true;
    DeerBodyPart* zone = hit.get();
    if (zone) zone->HitDeer();
    // On the struck zone, so the spray stays on the wound as the carcass falls.
    if (BloodParticle)
        world().destroy(world().instantiate(*BloodParticle, EndPos, object().rotation(),
                                            zone ? &zone->object() : nullptr),
                        kBloodSeconds);
    if (BulletObj) world().destroy(*BulletObj);
    invokeLater("EnableObj", kCameraShotSeconds);
}

void BulletScript::EnableObj() {
    if (Cameraa) Cameraa->setActive(false);
    if (ReferenceObj) ReferenceObj->setActive(true);
    world().destroy(object());
}

void BulletScript::onDestroy() {
    // Gone before its impact (the scene was left): the slow motion must not outlive it.
    if (!funcCalled) {
        world().setTimeScale(1);
        if (ReferenceObj) ReferenceObj->setActive(true);
    }
}

// The negated test also refuses NaN, which a plain "Speed <= 0" would let through.
static void checkSpeed(const BulletScript& bullet) {
    // A bullet that does not advance would hold the game in slow motion for ever.
    if (!(bullet.Speed > 0)) throw engine::FieldError("Speed must be above 0");
}

static const bool bulletScriptRegistered =
    engine::reflect<BulletScript>("BulletScript")
        .field("ReferenceObj", &BulletScript::ReferenceObj)
        .field("BulletObj", &BulletScript::BulletObj)
        .field("Cameraa", &BulletScript::Cameraa)
        .field("Speed", &BulletScript::Speed)
        .field("CameraRotate", &BulletScript::CameraRotate)
        .field("LerpTime", &BulletScript::LerpTime)
        .field("StartPos", &BulletScript::StartPos)
        .field("EndPos", &BulletScript::EndPos)
        .field("BloodParticle", &BulletScript::BloodParticle)
        .field("funcCalled", &BulletScript::funcCalled)
        .field("hit", &BulletScript::hit)
        .op("callTheFunction", &BulletScript::callTheFunction)
        .op("EnableObj", &BulletScript::EnableObj)
        .op("SkipToImpact", &BulletScript::SkipToImpact)
        .validate(&checkSpeed)
        .done();

} // namespace game
