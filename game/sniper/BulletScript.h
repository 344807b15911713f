#pragma once
// A sniper bullet in flight. While it flies the whole game runs in slow motion (the time scale
// starts at 0.001 and rises towards 0.05) and the player watches through the bullet camera,
// which circles the bullet looking at the target animal. At the struck point the hit zone is
// struck, blood bursts, time runs at normal speed again, and 2 s later the main camera comes back
// and the bullet goes.
#include "engine/core/World.h"
#include "game/sniper/DeerBodyPart.h"

namespace game {

class BulletScript : public engine::Behaviour {
public:
    static constexpr double kSlowMotion = 0.001; // time scale at the shot
    static constexpr double kFlightScale = 0.05; // the time scale rises towards this
    static constexpr float kArrivalDistance = 0.5f;

    engine::Ref<engine::SceneObject> ReferenceObj; // the main camera, hidden during the flight
    engine::Ref<engine::SceneObject> BulletObj;    // the visible bullet
    engine::Ref<engine::SceneObject> Cameraa;      // the bullet camera
    float Speed = 0;           // fraction of the whole path per second of game time
    float CameraRotate = 0.1f; // orbit rate, degrees per second of game time
    float LerpTime = 0;        // rate at which the time scale approaches kFlightScale
    engine::Vec3 StartPos{0};
    engine::Vec3 EndPos{0};
    engine::Ref<engine::SceneObject> BloodParticle;
    bool funcCalled = false;
    engine::Ref<DeerBodyPart> hit;

    // Arms the bullet: from the muzzle to the struck point, the main camera hidden meanwhile.
    void SetBullet(engine::SceneObject* ReferedObj, DeerBodyPart* hitt, engine::Vec3 StartPos1,
                   engine::Vec3 EndPos1);
    // The impact.
    void callTheFunction();
    // The end of the bullet camera shot.
    void EnableObj();
    // Brings the bullet to its end point now; the next frame handles the impact as usual.
    void SkipToImpact();

    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void fly(float dt);
    // The middle of the struck animal's hit zones, or the struck point without an animal.
    engine::Vec3 targetCentre() const;

    engine::Ref<engine::SceneObject> target_; // the struck animal
};

} // namespace game
