#pragma once
// The kit's damage model for a character: hit points that weapons lower. At zero the character
// dies: its other behaviours and its navigation agent stop, its animators get "Die" (or, for a
// ragdoll death, its rigid bodies fall), the death is reported by calling `reportMethod` on the
// first live `reportClass` of the scene, and the object is removed `removeAfter` s later.
#include "engine/core/World.h"

#include <string>

namespace kits {

class CharacterDamage : public engine::Behaviour {
public:
    float hitPoints = 100;
    bool ragdollDeath = false;
    float removeAfter = 4;
    std::string reportClass;  // the class told of the death
    std::string reportMethod; // its operation, without arguments or taking the dead object
    bool dead = false;

    void ApplyDamage(float damage);

private:
    void die();
    void stopMoving();
    void report();
};

} // namespace kits
