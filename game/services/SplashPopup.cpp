/*
 * Holds the player at the policy question until it is accepted, then starts the ad networks and a
 * timed wait before the next scene. A player who accepted earlier goes from start() straight to
 * the step that the accept button reaches, so both routes meet in OnPolicyAccepted. The bar
 * follows the clock, not the progress of the load, and the scene may take over only after the bar
 * is full.
 */
#include "game/services/SplashPopup.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/Scenes.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"

namespace game {

void SplashPopup::start() {
    if (AdConstants::PolicyAccepted()) {
        OnPolicyAccepted();
        return;
    }
    if (engine::SceneObject* panel = PolicyPanel.get()) panel->setActive(true);
    if (engine::SceneObject* loading = LoadingPanel.get()) loading->setActive(false);
}

void SplashPopup::Accept() {
    AdConstants::AcceptPolicy();
    OnPolicyAccepted();
}

void SplashPopup::OnPolicyAccepted() {
    // A second press of the accept button must not load the next scene twice.
    if (accepted_) return;
    accepted_ = true;
    startRoutine(LoadNextLevel());
    if (engine::SceneObject* panel = PolicyPanel.get()) panel->setActive(false);
    if (engine::SceneObject* loading = LoadingPanel.get()) loading->setActive(true);
    if (AdsManager* manager = AdsManager::Instance()) manager->Initialize_AdNetworks();
}

engine::Routine SplashPopup::LoadNextLevel() {
    // The load starts held back by the false; the last line of this routine releases it.
    std::shared_ptr<engine::SceneLoad> load =
        world().system<engine::Scenes>().loadAsync(LevelToLoadIndex, false);
    float t = 0;
    while (true) {
        // t is the filled share: with a duration of 7, a frame of 0.07 s adds 0.01. The lower
        // bound keeps a duration of 0 from dividing by zero.
        t += world().deltaTime() / std::max(LoadingDuration, 1e-3f);
        if (engine::Image* bar = LoadingBar.get()) bar->fillAmount = std::min(t, 1.0f);
        co_await engine::nextFrame();
        // Tested after the frame wait, so the full bar gets one frame before the scene is
        // released.
        if (t >= 1) break;
    }
    load->allowSceneActivation = true;
}

void SplashPopup::VisitWebsite() {
    if (AdsManager* manager = AdsManager::Instance()) manager->VisitPrivacyPolicy();
}

void PrivacyPolicyBtn::VisitWebsite() {
    if (AdsManager* manager = AdsManager::Instance()) manager->VisitPrivacyPolicy();
}

static const bool splashPopupRegistered =
    engine::reflect<SplashPopup>("SplashPopup")
        .field("PolicyPanel", &SplashPopup::PolicyPanel)
        .field("LoadingPanel", &SplashPopup::LoadingPanel)
        .field("LoadingBar", &SplashPopup::LoadingBar)
        .field("LoadingDuration", &SplashPopup::LoadingDuration)
        .field("LevelToLoadIndex", &SplashPopup::LevelToLoadIndex)
        .op("Accept", &SplashPopup::Accept)
        .op("VisitWebsite", &SplashPopup::VisitWebsite)
        .done() &&
    engine::reflect<PrivacyPolicyBtn>("PrivacyPolicyBtn")
        .op("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite)
        .done();

} // namespace game
