#pragma once
// A deer of the wave hunts. It wanders between the waypoints "1".."10", bolts when the player
// comes within 15 m or after a first hit, and dies at the second: the director pays the kill
// (GameMaster::AddScore) once and the deer is removed 4.4 s later. "animState" drives its
// animator: 0 standing, 1 walking, 2 running, 3 dead.
#include "engine/animation/Animator.h"
#include "game/field/WaypointAnimal.h"

namespace game {

class DeerAi : public WaypointAnimal {
public:
    float walkSpeed = 2;
    float runSpeed = 5;
    engine::Ref<engine::Animator> anim;

    void ApplyDamage();

    void start() override;
    void update() override;

private:
    void walk();
    void flee();
    void dead();
    void setAnimState(int value);
};

} // namespace game
