#pragma once
// On the player's vehicle: a deer it runs into dies (its hit counter goes to 4).
#include "engine/core/World.h"

namespace game {

class GameOverVehicle : public engine::Behaviour {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace game
