/*
 * Passes a strike on one zone up to the animal that owns it; the reflection entry exposes the
 * zone's fields and its strike by name.
 */
#include "game/sniper/DeerBodyPart.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/sniper/DeerEnemyAI.h"

namespace game {

void DeerBodyPart::HitDeer() {
    DeerEnemyAI* animal = object().getInParent<DeerEnemyAI>();
    if (!animal) {
        engine::log::game::warning("Hit zone " + object().path() + " belongs to no animal");
        return;
    }
    // The zone travels as its enum number, so a hit on Legs arrives as 2.
    animal->Damage(Damage, static_cast<int>(Part));
}

static const bool deerBodyPartRegistered = engine::reflect<DeerBodyPart>("DeerBodyPart")
                                               .field("Part", &DeerBodyPart::Part)
                                               .field("Damage", &DeerBodyPart::Damage)
                                               .op("HitDeer", &DeerBodyPart::HitDeer)
                                               .done();

} // namespace game
