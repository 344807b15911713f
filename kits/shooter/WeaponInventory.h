#pragma once
// The player's weapons. `firstWeapon` is drawn when play begins; a weapon the player carries
// (`haveWeapon`), and the one taken in, can be drawn with the number keys (1 = weapon 0) or the
// wheel; GiveWeapon marks one carried and draws it. Only the drawn weapon's object is active. Fire,
// Reload and ThrowGrenade serve the on-screen buttons; the ammo label shows the drawn weapon's
// rounds. While Space or `fireButton` is held down, the drawn weapon's trigger is kept pulled (an
// automatic one goes on firing).
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/shooter/Weapon.h"

#include <vector>

namespace kits {

class WeaponInventory : public engine::Behaviour {
public:
    int firstWeapon = 0;
    std::vector<engine::Ref<Weapon>> weapons;
    int currentWeapon = -1;
    engine::Ref<engine::Text> ammoText;
    engine::Ref<engine::Button> fireButton;

    Weapon* current() const;
    void GiveWeapon(int index);
    // Draws a weapon the player carries; anything else is ignored.
    void SelectWeapon(int index);
    void NextWeapon();
    void PreviousWeapon();
    void Fire();
    void Reload();
    // Throws with the first carried grenade weapon, whatever is drawn.
    void ThrowGrenade();

    void start() override;
    void update() override;

private:
    bool carried(int index) const;
    void draw(int index);
    void step(int direction);
    void showAmmo();
};

} // namespace kits
