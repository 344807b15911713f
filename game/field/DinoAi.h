#pragma once
// A dinosaur of the wave hunts. Unhurt it wanders between "Waypoint1".."Waypoint10" while the
// player is beyond 35 m, charges nearer and attacks within attackDist; once hit it only charges
// and attacks. Each strike (at most one per fireDelay s) costs the player 10 hit points. The
// third hit kills it: it pays 40 coins once and is removed 4.4 s later.
#include "engine/animation/ClipAnimation.h"
#include "engine/audio/AudioSource.h"
#include "game/field/WaypointAnimal.h"

namespace game {

class DinoAi : public WaypointAnimal {
public:
    engine::ClipHandle Attacksound;
    float Speed = 0;
    float runSpeed = 0;
    float attackDist = 0;
    engine::Ref<engine::SceneObject> pain; // the blood overlay
    float fireCounter = 0;
    float fireDelay = 2.11f;

    void ApplyDamage();

    void start() override;
    void update() override;

private:
    void walk();
    void charge(bool kinematic);
    void attack(bool withSound);
    void dead();
    void crossFade(const std::string& clip, float seconds);
};

} // namespace game
