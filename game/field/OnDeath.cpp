/*
 * Turns a hit on one zone into a label on screen and a flag on the stag; the points belong to this
 * component, so damage here does not weaken another zone.
 */
#include "game/field/OnDeath.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/field/StagAi.h"

namespace game {

namespace {
constexpr float kAlertAbove = 40;
}

void OnDeath::ApplyDamage(float damage) {
    engine::log::game::info("hit");
    if (engine::Text* label = loc.get()) {
        label->setText(hitOn);
        if (auto* pop = label->object().get<engine::ClipAnimation>()) pop->play(pop->clip);
    }
    hitPoints -= damage;
    if (StagAi* stag = Ai.get()) {
        // Exactly 40 counts as dead: from 150, a hit of 60 leaves 90 and alerts, and a further 50
        // leaves 40 and kills. isAlerted is not cleared on death.
        if (hitPoints > kAlertAbove)
            stag->isAlerted = true;
        else
            stag->isDead = true;
    }
}

static const bool onDeathRegistered = engine::reflect<OnDeath>("OnDeath")
                                          .field("hitPoints", &OnDeath::hitPoints)
                                          .field("hitOn", &OnDeath::hitOn)
                                          .field("Ai", &OnDeath::Ai)
                                          .field("loc", &OnDeath::loc)
                                          .op("ApplyDamage", &OnDeath::ApplyDamage)
                                          .done();

} // namespace game
