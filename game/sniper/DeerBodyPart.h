#pragma once
// A hit zone of a prey animal: a trigger collider on a body part that the rifle's shot ray
// looks for and that the bullet strikes at impact.
#include "engine/core/Component.h"
#include "game/sniper/DeerParts.h"

namespace game {

class DeerBodyPart : public engine::Behaviour {
public:
    DeerParts Part = DeerParts::Head;
    float Damage = 0; // the animal does not use it: every hit kills

    // Strikes the animal this zone belongs to (the DeerEnemyAI on this object or the nearest
    // ancestor). A zone outside any animal is a broken template and does nothing.
    void HitDeer();
};

} // namespace game
