#pragma once
// A stag with an explicit state. Unalerted (and allowed to patrol) it grazes idleWait s while
// probing random ground points near it for a reachable one, then walks there and grazes again.
// Its hit zones (OnDeath) alert it, and it runs to its escape point, where a "Points" trigger
// removes it; or they kill it, and it is removed 4 s later. "animState" drives its animator.
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"

#include <cstdint>

namespace game {

enum class CurrentState : std::int32_t { Idle = 0, Walk = 1, Run = 2, Dead = 3 };

class StagAi : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavAgent> agent;
    bool isDead = false;
    bool isIdle = false;
    bool canPatrol = false;
    bool isAlerted = false;
    bool pathfound = false;
    float idleWait = 3;
    float idleWait_T = 0;
    engine::Ref<engine::SceneObject> currentPoint;
    CurrentState currentState = CurrentState::Idle;
    engine::Ref<engine::SceneObject> patrolTracker;
    float PatrolRange = 5;
    engine::Vec3 hit{0};  // where the last probe struck the ground
    engine::NavPath path; // reused by every probe
    // Scene data: its death pays the wave hunt's kill reward and counts on the tally, as a
    // deer's does (a boar, which the shooter kit's damage reports, leaves it off).
    bool paysKill = false;

    bool SearchValidPath();
    void StateUpdate();

    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Component& other) override;

private:
    void enter(CurrentState state);
    void setAnimState(int value);
    engine::SceneObject* nearestEscape() const;
    bool escaping_ = false;
    bool removing_ = false;
};

} // namespace game
