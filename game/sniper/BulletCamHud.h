#pragma once
// While a bullet camera shot runs (from the shot that hit to the main camera's return), the
// screen shows the flight alone: the HUD root (scope mask, crosshair, buttons, readouts) is
// hidden and a full-screen skip button takes a click or Space to bring the bullet straight to
// its impact. The hit label lives outside the HUD root and stays.
#include "engine/core/World.h"

namespace game {

class BulletScript;

class BulletCamHud : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> HudRoot;
    engine::Ref<engine::SceneObject> SkipButton;

    // Skip button: the flying bullet arrives at once (same zone, same kill).
    void SkipFlight();

    void lateUpdate() override;

private:
    BulletScript* flyingBullet() const;
};

} // namespace game
