#include "game/services/NoInternetPopup.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Scenes.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsRemoteSettings.h"
#include "game/services/MobileToast.h"

#include <stdexcept>

namespace game {

void NoInternetPopup::onEnable() {
    listener_ = world().system<engine::Scenes>().onActiveSceneChanged(
        [self = engine::Ref<NoInternetPopup>(this)](const engine::SceneInfo&) {
            if (self) self->CheckInternet();
        });
}

void NoInternetPopup::onDisable() {
    // The scenes system is looked up in a way that may give null, so disabling still works when it
    // no longer exists.
    if (auto* scenes = world().findSystem<engine::Scenes>()) scenes->removeListener(listener_);
    listener_ = 0;
}

void NoInternetPopup::CheckInternet() {
    if (world().clock().real < 3) return;
    if (!AdsRemoteSettings::Instance().ShowInternetPopup) return;
    if (AdConstants::InternetAvailable()) return;
    const bool alreadyUp = shown_;
    ShowPopup(true);
    // Hidden once more, the banners would be remembered as unwanted: the popup is up already.
    if (alreadyUp) return;
    if (AdsManager* manager = AdsManager::Instance()) manager->HideAllBanners();
}

// A new scene's start sets the time scale back to 1 and asks for its banner after the popup
// has opened: the popup holds the game still, and what the scene asked for is remembered for
// Retry rather than shown behind it.
void NoInternetPopup::lateUpdate() {
    if (!shown_) return;
    if (PauseTimeScale) world().setTimeScale(0);
    AdsManager* manager = AdsManager::Instance();
    if (manager && (manager->BannerStatus || manager->MrecStatus)) manager->HideAllBanners();
}

void NoInternetPopup::ShowPopup(bool value) {
    shown_ = value;
    if (engine::SceneObject* popup = Popup.get()) popup->setActive(value);
    if (PauseTimeScale) world().setTimeScale(value ? 0 : 1);
    if (MuteAudioListner) world().system<engine::Audio>().setPaused(value);
}

void NoInternetPopup::Retry() {
    if (!AdConstants::InternetAvailable()) {
        ShowToast();
        return;
    }
    ShowPopup(false);
    if (AdsManager* manager = AdsManager::Instance()) manager->ResumeAllBanners();
}

void NoInternetPopup::ShowToast() {
    if (world().app().systemLanguage == "English" || !openWifiPicker())
        MobileToast::Show("No Internet Connection!", false);
}

void NoInternetPopup::OpenWifiSettings() {
    // The button's failure has no toast of its own: the warning says why, the popup stays up.
    openWifiPicker();
}

bool NoInternetPopup::openWifiPicker() {
    try {
        std::optional<sdk::Activity> activity = MobileToast::GetActivity();
        if (!activity) throw std::runtime_error("no host activity to open it from");
        activity->startActivity(sdk::kActionPickWifiNetwork);
        return true;
    } catch (const std::exception& e) {
        engine::log::game::warning(std::string("the Wi-Fi picker could not be opened: ") +
                                   e.what());
        return false;
    }
}

static const bool noInternetPopupRegistered =
    engine::reflect<NoInternetPopup>("NoInternetPopup")
        .field("Popup", &NoInternetPopup::Popup)
        .field("PauseTimeScale", &NoInternetPopup::PauseTimeScale)
        .field("MuteAudioListner", &NoInternetPopup::MuteAudioListner)
        .op("Retry", &NoInternetPopup::Retry)
        .op("ShowToast", &NoInternetPopup::ShowToast)
        .op("OpenWifiSettings", &NoInternetPopup::OpenWifiSettings)
        .done();

} // namespace game
