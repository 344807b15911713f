#include "game/frontend/HudGroup.h"

#include "engine/core/Reflection.h"
#include "game/frontend/SceneRefs.h"

namespace game {

void HudGroup::onEnable() {
    // Sets the members at once, without waiting for the next late update.
    lateUpdate();
}

void HudGroup::onDisable() {
    showMembers(false);
}

void HudGroup::lateUpdate() {
    bool covered = false;
    for (const auto& cover : covers)
        covered = covered || (cover && cover->activeInHierarchy());
    showMembers(!covered && (!panel || panel->activeInHierarchy()));
}

void HudGroup::showMembers(bool on) {
    for (const auto& member : members)
        setShown(member, on);
}

static const bool hudGroupRegistered = engine::reflect<HudGroup>("HudGroup")
                                           .field("panel", &HudGroup::panel)
                                           .field("members", &HudGroup::members)
                                           .field("covers", &HudGroup::covers)
                                           .done();

} // namespace game
