#pragma once
// Shows the scope button only while the rifle is at (or heading for) the hip, and the unscope
// button only while it is at (or heading for) the scope, so the screen offers one of the two.
#include "engine/core/World.h"

namespace game {

class SniperControllerScrip;

class ScopeButtons : public engine::Behaviour {
public:
    engine::Ref<SniperControllerScrip> Rifle;
    engine::Ref<engine::SceneObject> ScopeButton;
    engine::Ref<engine::SceneObject> UnscopeButton;

    void lateUpdate() override;
};

} // namespace game
