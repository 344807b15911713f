#pragma once
// Opens and closes the menu's overlay panels from their buttons: Open shows a panel at once,
// Swape hides it 0.3 s of game time later, once the button's press has shown.
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace game {

class PanelSwitching : public engine::Behaviour {
public:
    static constexpr double kCloseDelay = 0.3;

    void Open(engine::SceneObject* panel);
    void Swape(engine::SceneObject* panel);

private:
    engine::Routine closeLater(engine::Ref<engine::SceneObject> panel);
};

} // namespace game
