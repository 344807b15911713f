#pragma once
// A prey animal of the sniper levels. It walks its navigation agent from waypoint to waypoint,
// grazes ten seconds at each, drives its animation through the bools "Walk", "Idle", "Run" and
// "Die", and dies at the first hit: ragdoll on, the level director told, removed 5 s later.
#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "game/sniper/NodeList.h"

#include <string>

namespace game {

class DeerGameManager;

class DeerEnemyAI : public engine::Behaviour {
public:
    static constexpr float kFullHealth = 200; // the health bar shows HealthPoints / 200

    std::string AnimalName;
    engine::Ref<engine::SceneObject> ObjectWithAnim;
    float HealthPoints = kFullHealth;
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::NavAgent> agent;
    float WalkSpeed = 0;
    float RunSpeed = 0;
    float ReachDistance = 2;
    engine::Ref<engine::SceneObject> Slider; // the health bar, an object carrying a slider
    NodeList ReachPoints;                    // the director's own waypoint list
    bool started = false;
    bool Died = false;
    bool running = false;
    bool AnimCalled = false;

    // A hit; neither argument matters, every hit kills.
    void Damage(float Amount, int Part);
    void Die();
    void DisableSlider();
    // On (true): the animation stops, solid colliders join the physics and rigid bodies fall.
    // Off: the reverse. Trigger colliders (the hit zones) are left alone.
    void SetRagdoll(bool state);
    engine::Routine SetAnimation(); // grazing pause
    engine::Routine Run();          // flight

    void start() override;
    void update() override;

private:
    engine::Routine StartUp();
    // Anim and agent from the template, when not taken yet.
    void takeParts();
    void headForRandomWaypoint(float speed);
    void setAnimBool(const char* name, bool value);
    void setAgentSpeed(float speed);
    // Starts the fallen ragdoll toppling onto one side, as the shot's blow would.
    void knockOver();
    // The bar was placed over the standing animal; over a carcass it hangs over the trunk.
    void keepBarOverCarcass();
    DeerGameManager* director();

    engine::Ref<DeerGameManager> director_;
    engine::Ref<engine::SceneObject> trunk_; // the ragdoll's body the others hang from
};

} // namespace game
