/*
 * Copies stored weapon choices into the shooter kit: awake() sets the weapon to draw first, and
 * update() rewrites the ownership flags for a limited number of frames, then leaves them alone.
 */
#include "game/frontend/GunLockManagemnt.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/PrefKeys.h"

namespace game {

using namespace prefkeys;

void GunLockManagemnt::awake() {
    firstWeapon = world().findFirst<kits::WeaponInventory>(true);
    currentWeapon = world().prefs().getInt(kCurrentWeapon);
    // The kit counts its own weapons first, so a stored shop weapon 3 becomes kit weapon 5.
    if (firstWeapon) firstWeapon->firstWeapon = currentWeapon + kShopToKit;
}

void GunLockManagemnt::update() {
    if (called >= kRefreshes) return;
    engine::PreferenceStore& prefs = world().prefs();
    // An empty entry is skipped but keeps its place, since k is also the number in the preference
    // key.
    for (std::size_t k = 0; k < weaponObje.size(); ++k)
        if (kits::Weapon* w = weaponObje[k].get())
            w->haveWeapon = prefs.getInt(numberedKey(kCurrentWeapon, int(k))) == 1;
    called += 1;
}

static const bool gunLockManagemntRegistered =
    engine::reflect<GunLockManagemnt>("GunLockManagemnt")
        .field("weaponObje", &GunLockManagemnt::weaponObje)
        .field("firstWeapon", &GunLockManagemnt::firstWeapon)
        .field("currentWeapon", &GunLockManagemnt::currentWeapon)
        .field("called", &GunLockManagemnt::called)
        .done();

} // namespace game
