/*
 * Casts through the centre of the view each frame and uses what it strikes to show or hide the
 * shared overlay and set its fill. start() gathers the references and the full hit points that
 * update() divides by.
 */
#include "game/field/lookAtdino.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/field/AimRay.h"
#include "game/field/bloodFind.h"

namespace game {

void lookAtdino::start() {
    // The search includes inactive objects, since update() may already have hidden the overlay.
    _characterDamage = object().get<kits::CharacterDamage>();
    if (auto* overlay = world().findFirst<bloodFind>(true))
        health = overlay->object().get<engine::Image>();
    cam = mainCamera(world());
    // Without character damage this is 0, and update() then leaves the fill alone instead of
    // dividing by it.
    divide = _characterDamage ? _characterDamage->hitPoints : 0;
}

void lookAtdino::update() {
    if (!cam || !health) return;
    engine::Collider* hit = viewCentreHit(world(), *cam);
    // With nothing under the centre, the overlay stays as it was last set.
    if (!hit) return;
    bool flesh = hit->object().tag() == "Flesh";
    health->object().setActive(flesh);
    if (flesh && _characterDamage && divide > 0)
        health->fillAmount = _characterDamage->hitPoints / divide;
}

static const bool lookAtdinoRegistered =
    engine::reflect<lookAtdino>("lookAtdino")
        .field("_characterDamage", &lookAtdino::_characterDamage)
        .field("health", &lookAtdino::health)
        .field("divide", &lookAtdino::divide)
        .field("cam", &lookAtdino::cam)
        .done();

} // namespace game
