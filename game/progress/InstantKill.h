#pragma once
// The instant-kill charge of the wave hunts: each charge taken (the power-up raises
// "Consumable") makes every hit a kill for `seconds` of game time, with the time left on the
// HUD. A charge taken while one runs starts the time again.
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "kits/shooter/ShotWatcher.h"

namespace game {

class InstantKill : public engine::Behaviour, public kits::ShotWatcher {
public:
    float seconds = 20;
    engine::Ref<engine::Text> timer; // shown while a charge runs

    bool active() const { return left_ > 0; }
    float left() const { return left_; }

    void start() override;
    void update() override;
    void shotStruck(const kits::Weapon& weapon, engine::SceneObject& struck, float distance,
                    bool heard) override;

private:
    void showTimer();
    int taken_ = 0; // "Consumable" as last seen
    float left_ = 0;
};

} // namespace game
