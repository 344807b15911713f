/*
 * Shows and hides the offer as colliders enter and leave the volume, then grants one of three
 * rewards chosen by state. Control passes from yes() to the ad request and comes back through
 * RewardReturn(), where Selector() picks the grant. The three grants end in granted(), which takes
 * the object out of the world. The stored kPowerCalling value is 1 from acceptance until the
 * reward has been handled.
 */
#include "game/field/PowerUpScript.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/AdRequests.h"
#include "game/frontend/PrefKeys.h"
#include "kits/shooter/FpsPlayer.h"
#include "kits/shooter/WeaponInventory.h"
#include "sdk/firebase/FirebaseAnalytics.h"

namespace game {

using namespace prefkeys;

void PowerUpScript::onTriggerEnter(engine::Component& other) {
    if (other.object().tag() == "Player") showOffer(true);
}

// Unlike entry, leaving is not checked by tag: whichever collider leaves hides the offer.
void PowerUpScript::onTriggerExit(engine::Component&) {
    showOffer(false);
}

void PowerUpScript::showOffer(bool on) {
    if (ShowPanel) ShowPanel->setActive(on);
}

// The flag is stored before the request goes out, so it is already 1 when PowerUpCall runs.
// Nothing is granted here.
void PowerUpScript::yes() {
    world().prefs().setInt(kPowerCalling, 1);
    adrequests::PowerUpCall(world(), &object());
}

// Declining leaves the object in place, so walking in again repeats the offer.
void PowerUpScript::no() {
    showOffer(false);
}

void PowerUpScript::RewardReturn() {
    Selector();
    world().prefs().setInt(kPowerCalling, 0);
    sdk::FirebaseAnalytics::LogEvent(world(), "Power_Up_Video_Watched");
}

void PowerUpScript::Selector() {
    switch (state) {
    case State::Pickable:
        pickableState();
        break;
    case State::InstantDeath:
        ConsumableState();
        break;
    case State::Health:
        HealthState();
        break;
    }
}

// A world without an inventory skips the weapon, but the power-up is still used up.
void PowerUpScript::pickableState() {
    if (auto* inventory = world().findFirst<kits::WeaponInventory>())
        inventory->GiveWeapon(WeaponeNumber);
    granted();
    sdk::FirebaseAnalytics::LogEvent(world(), "Power_Up_Item_Gun_" + std::to_string(WeaponeNumber));
}

// Adds one to the stored count, so 2 becomes 3, and the gain outlives the scene.
void PowerUpScript::ConsumableState() {
    engine::PreferenceStore& prefs = world().prefs();
    prefs.setInt(kConsumable, prefs.getInt(kConsumable) + 1);
    granted();
    sdk::FirebaseAnalytics::LogEvent(world(), "Power_Up_Item_Instant_Death");
}

// Sets hit points to the player's own maximum rather than adding to them, so a grant cannot
// overshoot it.
void PowerUpScript::HealthState() {
    if (engine::SceneObject* tagged = world().findWithTag("Player"))
        if (auto* player = tagged->get<kits::FpsPlayer>()) player->hitPoints = player->maxHitPoints;
    granted();
    sdk::FirebaseAnalytics::LogEvent(world(), "Power_Up_Item_Health");
}

void PowerUpScript::granted() {
    // The player stands inside the volume as it goes, so no exit will hide the offer.
    showOffer(false);
    world().destroy(object());
}

static const bool powerUpScriptRegistered =
    engine::reflectEnum<PowerUpScript::State>(
        "State", {{"Pickable", int(PowerUpScript::State::Pickable)},
                  {"InstantDeath", int(PowerUpScript::State::InstantDeath)},
                  {"Health", int(PowerUpScript::State::Health)}}) &&
    engine::reflect<PowerUpScript>("PowerUpScript")
        .field("state", &PowerUpScript::state)
        .field("WeaponeNumber", &PowerUpScript::WeaponeNumber)
        .field("ShowPanel", &PowerUpScript::ShowPanel)
        .op("yes", &PowerUpScript::yes)
        .op("no", &PowerUpScript::no)
        .op("RewardReturn", &PowerUpScript::RewardReturn)
        .op("Selector", &PowerUpScript::Selector)
        .op("pickableState", &PowerUpScript::pickableState)
        .op("ConsumableState", &PowerUpScript::ConsumableState)
        .op("HealthState", &PowerUpScript::HealthState)
        .done();

} // namespace game
