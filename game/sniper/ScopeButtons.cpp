/*
 * Makes one test per late update, whether the rifle's goal is its scope position, and sets both
 * buttons from it in opposite ways. Without a rifle the buttons keep their state.
 */
#include "game/sniper/ScopeButtons.h"

#include "engine/core/Reflection.h"
#include "game/sniper/SniperControllerScrip.h"

namespace game {

void ScopeButtons::lateUpdate() {
    const SniperControllerScrip* rifle = Rifle.get();
    if (!rifle) return;
    // NewPosition is where the rifle is going, so the buttons swap as soon as the move is
    // requested, before it arrives.
    engine::Vec3 d = rifle->NewPosition - rifle->ScopePosition;
    bool scoped = glm::dot(d, d) < 1e-10f;
    if (ScopeButton) ScopeButton->setActive(!scoped);
    if (UnscopeButton) UnscopeButton->setActive(scoped);
}

static const bool scopeButtonsRegistered = engine::reflect<ScopeButtons>("ScopeButtons")
                                               .field("Rifle", &ScopeButtons::Rifle)
                                               .field("ScopeButton", &ScopeButtons::ScopeButton)
                                               .field("UnscopeButton", &ScopeButtons::UnscopeButton)
                                               .done();

} // namespace game
