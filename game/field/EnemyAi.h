#pragma once
// A patrolling predator. Unhurt it wanders "Waypoint1".."Waypoint20" while the player is beyond
// 30 m, runs at the player nearer and strikes within 3 m; hurt it charges from beyond 25 m and
// strikes within 3 m, and in between keeps what it was doing. A strike only lowers the damage
// gauge and flashes the blood overlay. The fifth hit kills it: 50 coins once, removed 3.4 s later.
#include "engine/animation/ClipAnimation.h"
#include "engine/audio/AudioSource.h"
#include "game/field/WaypointAnimal.h"
#include "game/field/bloodFind.h"
#include "game/field/healthFind.h"

namespace game {

class EnemyAi : public WaypointAnimal {
public:
    engine::ClipHandle Attacksound;
    engine::Ref<healthFind> health;
    engine::Ref<bloodFind> Blood;
    float fireCounter = 0;
    float fireDelay = 2.11f;

    void ApplyDamage();

    void start() override;
    void update() override;

private:
    void walk();
    void strike();
    void dead();
    void crossFade(const std::string& clip, float seconds);
};

} // namespace game
