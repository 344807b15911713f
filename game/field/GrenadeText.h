#pragma once
// The grenade counter: shows the grenade weapon's ammo every frame.
#include "engine/ui/Text.h"
#include "kits/shooter/Weapon.h"

namespace game {

class GrenadeText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> grenade;
    engine::Ref<kits::Weapon> grenadeText;

    void update() override;
};

} // namespace game
