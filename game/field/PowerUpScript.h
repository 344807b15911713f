#pragma once
// A power-up lying in a field hunt. Walking into it offers it (ShowPanel); accepting asks the
// ads manager for a rewarded video, and only the earned reward (RewardReturn) grants it: a
// weapon, an instant-death consumable or full health. Then it is gone.
#include "engine/core/World.h"

#include <cstdint>

namespace game {

class PowerUpScript : public engine::Behaviour {
public:
    enum class State : std::int32_t { Pickable = 0, InstantDeath = 1, Health = 2 };

    State state = State::Pickable;
    int WeaponeNumber = 0;
    engine::Ref<engine::SceneObject> ShowPanel;

    void yes();
    void no();
    void RewardReturn();
    void Selector();
    void pickableState();
    void ConsumableState();
    void HealthState();

    void onTriggerEnter(engine::Component& other) override;
    void onTriggerExit(engine::Component& other) override;

private:
    void showOffer(bool on);
    void granted();
};

} // namespace game
