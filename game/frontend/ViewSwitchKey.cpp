/*
 * Polls one key each frame and toggles the view through FPSOn, passing 0 when j is set and 1
 * otherwise.
 */
#include "game/frontend/ViewSwitchKey.h"

#include "engine/core/Reflection.h"

namespace game {

void ViewSwitchKey::update() {
    // An unset panel does not block the key, while an unset view does.
    if (!view || (panel && !panel->activeInHierarchy())) return;
    if (world().system<engine::Input>().keyDown(key)) view->FPSOn(view->j ? 0 : 1);
}

static const bool viewSwitchKeyRegistered = engine::reflect<ViewSwitchKey>("ViewSwitchKey")
                                                .field("view", &ViewSwitchKey::view)
                                                .field("panel", &ViewSwitchKey::panel)
                                                .field("key", &ViewSwitchKey::key)
                                                .done();

} // namespace game
