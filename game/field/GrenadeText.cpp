/*
 * Copies the weapon's ammo into the label once per frame, with no state of its own.
 */
#include "game/field/GrenadeText.h"

#include "engine/core/Reflection.h"

namespace game {

void GrenadeText::update() {
    // Mind the names: grenade is the label and grenadeText the weapon.
    if (grenade && grenadeText) grenade->setText(std::to_string(grenadeText->ammo));
}

static const bool grenadeTextRegistered = engine::reflect<GrenadeText>("GrenadeText")
                                              .field("grenade", &GrenadeText::grenade)
                                              .field("grenadeText", &GrenadeText::grenadeText)
                                              .done();

} // namespace game
