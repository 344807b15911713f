#pragma once
// Turns its object to face an "Enemy" that enters its trigger volume.
#include "engine/core/World.h"

namespace game {

class DetechEnemy : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Component& other) override;
};

} // namespace game
