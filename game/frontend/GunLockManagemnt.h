#pragma once
// Arms the shooter kit's player in a hunt with what the shop stored: the weapon taken in
// ("currentWeapon", shop weapon i being kit weapon i + 2) is drawn first, and for the first ten
// frames each shop weapon k is carried exactly when "currentWeapon"k holds 1.
#include "kits/shooter/WeaponInventory.h"

#include <vector>

namespace game {

class GunLockManagemnt : public engine::Behaviour {
public:
    static constexpr int kShopToKit = 2; // kit weapons before the shop's first one
    static constexpr int kRefreshes = 10;

    std::vector<engine::Ref<kits::Weapon>> weaponObje;
    engine::Ref<kits::WeaponInventory> firstWeapon;
    int currentWeapon = 0;
    int called = 0;

    void awake() override;
    void update() override;
};

} // namespace game
