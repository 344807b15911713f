#pragma once
// The shooter kit's first-person player: hit points, a body that walks the ground (W/A/S/D, the
// on-screen stick's "Horizontal" and "Vertical" axes) without passing through solid colliders,
// jumps (J or its button), and looks with the touch-input kit's "Mouse X" and "Mouse Y" axes: yaw
// turns the body, pitch the camera pivot. Its object is tagged "Player"; the camera below it
// "MainCamera".
#include "kits/shooter/OnScreenStick.h"

namespace kits {

class FpsPlayer : public engine::Behaviour {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;
    float walkSpeed = 4;      // metres per second
    float jumpSpeed = 5;      // upward speed a jump starts with
    float gravity = 15;       // metres per second squared
    float radius = 0.4f;      // the body kept this far from solid colliders
    float stepHeight = 0.45f; // obstacles lower than this are stepped over
    float lookSensitivity = 1;
    float pitchLimit = 80;                        // degrees up and down
    engine::Ref<engine::SceneObject> cameraPivot; // pitches; the camera sits on it
    engine::Ref<OnScreenStick> stick;
    float rotationX = 0; // pitch, positive looks down
    float rotationY = 0; // yaw
    float verticalSpeed = 0;
    bool grounded = false;

    bool alive() const { return hitPoints > 0; }
    // Lowers hit points, never below zero.
    void TakeDamage(float amount);
    void Jump();
    // Turns body and camera so that the camera's forward ray passes through the centre of the
    // target's collider bounds (the scenario runner's aim).
    void AimAt(engine::SceneObject* target);

    // Looks the way the body faces, also when shown again where someone else put it (out of
    // a vehicle).
    void onEnable() override;
    void update() override;

private:
    void look();
    void walk(float dt);
    void fall(float dt);
    // The horizontal move, shortened or slid along whatever solid collider stands in the way.
    engine::Vec3 clearMove(engine::Vec3 move) const;
    void applyLook();
};

} // namespace kits
