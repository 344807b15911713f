#pragma once
// A stag's hit zone: each hit shows the zone's name and takes its damage from the zone's
// points; above 40 points left the stag is alerted (it flees), otherwise it dies.
#include "engine/ui/Text.h"

#include <string>

namespace game {

class StagAi;

class OnDeath : public engine::Behaviour {
public:
    float hitPoints = 150;
    std::string hitOn;
    engine::Ref<StagAi> Ai;
    engine::Ref<engine::Text> loc;

    void ApplyDamage(float damage);
};

} // namespace game
