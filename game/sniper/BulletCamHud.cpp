/*
 * Derives the screen state afresh each frame from the bullets in the world, so nothing has to tell
 * the HUD that a shot began or ended. The bullet's funcCalled flag decides the skip button, while
 * the main camera's active state decides the HUD root.
 */
#include "game/sniper/BulletCamHud.h"

#include "engine/core/Reflection.h"
#include "game/sniper/BulletScript.h"

namespace game {

BulletScript* BulletCamHud::flyingBullet() const {
    for (BulletScript* bullet : world().findAll<BulletScript>())
        if (!bullet->funcCalled) return bullet;
    return nullptr;
}

void BulletCamHud::SkipFlight() {
    if (BulletScript* bullet = flyingBullet()) bullet->SkipToImpact();
}

void BulletCamHud::lateUpdate() {
    // The shot shows until the bullet hands the view back to the main camera.
    bool shot = false;
    for (BulletScript* bullet : world().findAll<BulletScript>())
        shot = shot || (bullet->ReferenceObj && !bullet->ReferenceObj->activeSelf());
    if (HudRoot) HudRoot->setActive(!shot);
    // The button goes at the impact, but the HUD root stays hidden until the bullet's EnableObj
    // turns the main camera on again.
    if (SkipButton) SkipButton->setActive(flyingBullet() != nullptr);
}

static const bool bulletCamHudRegistered = engine::reflect<BulletCamHud>("BulletCamHud")
                                               .field("HudRoot", &BulletCamHud::HudRoot)
                                               .field("SkipButton", &BulletCamHud::SkipButton)
                                               .op("SkipFlight", &BulletCamHud::SkipFlight)
                                               .done();

} // namespace game
