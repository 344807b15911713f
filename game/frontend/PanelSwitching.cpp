/*
 * Shows a panel directly, or hides it from a routine that waits on game time, so a stopped game
 * clock also holds the closing back.
 */
#include "game/frontend/PanelSwitching.h"

namespace game {

void PanelSwitching::Open(engine::SceneObject* panel) {
    if (panel) panel->setActive(true);
}

void PanelSwitching::Swape(engine::SceneObject* panel) {
    startRoutine(closeLater(panel));
}

engine::Routine PanelSwitching::closeLater(engine::Ref<engine::SceneObject> panel) {
    co_await engine::wait(kCloseDelay);
    // Swape passes its panel on unchecked, so this test after the wait is what covers a null one.
    if (panel) panel->setActive(false);
}

static const bool panelSwitchingRegistered = engine::reflect<PanelSwitching>("PanelSwitching")
                                                 .op("Open", &PanelSwitching::Open)
                                                 .op("Swape", &PanelSwitching::Swape)
                                                 .done();

} // namespace game
