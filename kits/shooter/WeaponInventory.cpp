/*
 * Keeps one weapon of the list drawn and passes the player's input on to it. Number keys, the
 * wheel, GiveWeapon and start all end in draw, which sets currentWeapon and switches the weapon
 * objects on or off to match. Fire, Reload, the held trigger and the ammo label then work through
 * current(), which is null until something is drawn.
 */
#include "kits/shooter/WeaponInventory.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

namespace kits {

Weapon* WeaponInventory::current() const {
    // The index is -1 before the first draw, and an entry of the list may itself be empty, so
    // callers must check for null.
    if (currentWeapon < 0 || currentWeapon >= int(weapons.size())) return nullptr;
    return weapons[std::size_t(currentWeapon)].get();
}

void WeaponInventory::start() {
    if (firstWeapon < 0 || firstWeapon >= int(weapons.size()) || !weapons[firstWeapon]) {
        engine::log::error("WeaponInventory: firstWeapon " + std::to_string(firstWeapon) +
                           " is not in the list of " + std::to_string(weapons.size()));
        // currentWeapon is still -1 here, so the search begins at weapon 0. If no weapon is
        // carried, nothing is drawn.
        step(1);
        return;
    }
    // The weapon taken into the hunt is drawn, carried or not: the shop only lets owned ones in.
    weapons[std::size_t(firstWeapon)]->haveWeapon = true;
    draw(firstWeapon);
}

void WeaponInventory::update() {
    const auto& input = world().system<engine::Input>();
    // Counts on Num1 to Num9 being consecutive in the Key enum. Weapons past the ninth are reached
    // with the wheel.
    for (int k = 0; k < 9; ++k)
        if (input.keyDown(engine::Key(int(engine::Key::Num1) + k))) SelectWeapon(k);
    if (input.scrollDelta() > 0) NextWeapon();
    if (input.scrollDelta() < 0) PreviousWeapon();
    if (input.keyDown(engine::Key::G)) ThrowGrenade();
    bool triggerHeld = input.key(engine::Key::Space) || (fireButton && fireButton->held());
    // Looked up after the selection above, so a weapon drawn this frame gets the trigger at once.
    if (Weapon* w = current(); w && triggerHeld) w->holdTrigger();
    showAmmo();
}

void WeaponInventory::GiveWeapon(int index) {
    if (index < 0 || index >= int(weapons.size()) || !weapons[std::size_t(index)]) {
        engine::log::error("WeaponInventory: no weapon " + std::to_string(index) + " to give");
        return;
    }
    weapons[std::size_t(index)]->haveWeapon = true;
    draw(index);
}

void WeaponInventory::SelectWeapon(int index) {
    if (carried(index)) draw(index);
}

bool WeaponInventory::carried(int index) const {
    if (index < 0 || index >= int(weapons.size())) return false;
    const Weapon* w = weapons[std::size_t(index)].get();
    // The weapon taken into the hunt stays in hand even when an ownership loader clears its flag.
    return w && (w->haveWeapon || index == firstWeapon);
}

void WeaponInventory::draw(int index) {
    currentWeapon = index;
    // Switching the others off runs Weapon::onDisable, which ends a reload in progress on the
    // weapon put away.
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (Weapon* w = weapons[i].get()) w->object().setActive(int(i) == index);
}

void WeaponInventory::step(int direction) {
    int n = int(weapons.size());
    for (int k = 1; k <= n; ++k) {
        // C++ keeps the sign in %, hence the added n: with 4 weapons, stepping back from 0 gives
        // -1, then 3. The last k comes round to the current weapon itself, and an empty list never
        // enters the loop, so n is not 0 here.
        int i = ((currentWeapon + direction * k) % n + n) % n;
        if (carried(i)) {
            draw(i);
            return;
        }
    }
}

void WeaponInventory::NextWeapon() {
    step(1);
}

void WeaponInventory::PreviousWeapon() {
    step(-1);
}

void WeaponInventory::Fire() {
    if (Weapon* w = current()) w->Fire();
}

void WeaponInventory::Reload() {
    if (Weapon* w = current()) w->Reload();
}

void WeaponInventory::ThrowGrenade() {
    for (auto& ref : weapons) {
        Weapon* w = ref.get();
        // The first carried grenade weapon ends the search, even when it has none left to throw.
        if (!w || !w->isGrenade || !w->haveWeapon) continue;
        // The grenade weapon's object may be put away; its throw needs only its settings.
        bool wasActive = w->object().activeSelf();
        w->object().setActive(true);
        w->Fire();
        w->object().setActive(wasActive);
        return;
    }
}

void WeaponInventory::showAmmo() {
    Weapon* w = current();
    // With nothing drawn the label keeps its last text.
    if (!ammoText || !w) return;
    std::string reserve = w->endlessReserve ? "∞" : std::to_string(w->ammo);
    // A gun shows clip and reserve, such as "7 / 60"; a grenade weapon shows only its count.
    ammoText->setText(w->isGrenade ? std::to_string(w->ammo)
                                   : std::to_string(w->ammoInClip) + " / " + reserve);
}

static const bool weaponInventoryRegistered =
    engine::reflect<WeaponInventory>("WeaponInventory")
        .field("firstWeapon", &WeaponInventory::firstWeapon)
        .field("weapons", &WeaponInventory::weapons)
        .field("currentWeapon", &WeaponInventory::currentWeapon)
        .field("ammoText", &WeaponInventory::ammoText)
        .field("fireButton", &WeaponInventory::fireButton)
        .op("GiveWeapon", &WeaponInventory::GiveWeapon)
        .op("SelectWeapon", &WeaponInventory::SelectWeapon)
        .op("NextWeapon", &WeaponInventory::NextWeapon)
        .op("PreviousWeapon", &WeaponInventory::PreviousWeapon)
        .op("Fire", &WeaponInventory::Fire)
        .op("Reload", &WeaponInventory::Reload)
        .op("ThrowGrenade", &WeaponInventory::ThrowGrenade)
        .done();

} // namespace kits
