#pragma once
// The scoped rifle of the sniper levels: turns the view with the look axes, blends the rifle
// model between the hip and the scope, zooms with the slider, names the animal under the
// crosshair, counts rounds, fires and reloads. A shot that strikes a hit zone launches a
// BulletScript that the bullet camera follows in slow motion.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class Collider;
}

namespace game {

class TimedBanner;

class SniperControllerScrip : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> HandsWitAnim;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::SceneObject> CameraAnimParent;
    engine::Vec3 IdlePosition{0};
    engine::Vec3 ScopePosition{0};
    engine::Vec3 NewPosition{0};
    float IdleSwapSpeed = 3;
    float ScopeSwapSpeed = 10;
    float Swapspeed = 10;
    float TotalAmmo = 100;
    float AmmoInClip = 5;
    float Ammo_Current = 5;
    float FirewaitTime = 0.5f;
    float ReloadingwaitTime = 2;
    engine::Ref<engine::Text> AmmoRemainingText;
    engine::Ref<engine::SceneObject> ScopePanel;
    engine::Ref<engine::Image> CrossHair;
    engine::Ref<engine::Text> HitInfo;
    // The mid-screen banner that also names each hit's zone, for a moment; none in bare scenes.
    engine::Ref<TimedBanner> ZoneBanner;
    engine::Ref<engine::Text> Reloading;
    engine::Ref<engine::Text> Distance;
    engine::Ref<engine::Text> AnimalName;
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::SceneObject> CameraMain;
    float rotationX = 0;
    float rotationY = 0;
    engine::Vec2 ClampValueY{0}; // pitch limits, degrees
    engine::Vec2 ClampValueX{0}; // yaw limits, degrees
    float sensitivity = 1;
    engine::Ref<engine::SceneObject> BulletFirePos;
    engine::Ref<engine::SceneObject> BulletSmoke;
    engine::Ref<engine::AudioSource> Source;
    engine::ClipHandle FireAndLoad;
    engine::ClipHandle ReloadingClip;
    bool firingGun = false;
    bool ReloadingGun = false;
    bool Scoping = false;
    engine::Ref<engine::SceneObject> Bullet;

    // Buttons.
    void FireBullet();
    void Reload();
    void SetPositionScope();
    void SetPositionIdle();
    // Raises the scope overlay, a moment after SetPositionScope.
    void Scopingg();
    engine::Routine FireOneBullet();
    engine::Routine ReloadinCourtine();

    // Turns the view, within the pitch and yaw limits, so that the main camera's forward ray
    // passes through the centre of the target's collider bounds (the scenario runner's aim).
    void AimAt(engine::SceneObject* target);

    void start() override;
    void update() override;

private:
    struct AimHit {
        engine::Collider* collider;
        engine::Vec3 point;
    };
    std::optional<AimHit> castAimRay() const;
    void showAimReadout();
    // The look input of this frame, after moving the rifle model.
    engine::Vec2 moveRifle();
    void showAmmo();
    // Pitch on the camera parent, yaw on the rifle body.
    void applyLook();
    void setZoom(float fieldOfView);
    void playOnce(const engine::ClipHandle& clip);
    void playState(const char* state);
};

} // namespace game
