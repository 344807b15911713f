/*
 * Checks the connection whenever the active scene changes and, when it is missing, raises a popup
 * that can also stop game time and pause audio. Banners are hidden with the popup and resumed once
 * a retry finds a connection. A failed retry leaves the popup up and shows a toast or the Wi-Fi
 * picker.
 */
#include "game/services/NoInternetPopup.h"

#include "engine/audio/Audio.h"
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
    // Scene changes in the first three real seconds of the clock are not checked.
    if (world().clock().real < 3) return;
    if (!AdsRemoteSettings::Instance().ShowInternetPopup) return;
    if (AdConstants::InternetAvailable()) return;
    ShowPopup(true);
    if (AdsManager* manager = AdsManager::Instance()) manager->HideAllBanners();
}

void NoInternetPopup::ShowPopup(bool value) {
    if (engine::SceneObject* popup = Popup.get()) popup->setActive(value);
    // Closing sets the scale to 1, not to whatever it was before the popup opened.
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
    if (world().app().systemLanguage == "English") {
        MobileToast::Show("No Internet Connection!", false);
        return;
    }
    // Other languages get the Wi-Fi picker instead of the English text, which remains the fallback
    // when the picker cannot be opened.
    try {
        OpenWifiSettings();
    } catch (const std::exception&) {
        MobileToast::Show("No Internet Connection!", false);
    }
}

void NoInternetPopup::OpenWifiSettings() {
    std::optional<sdk::Activity> activity = MobileToast::GetActivity();
    // ShowToast relies on this exception to reach its fallback; a direct caller has to handle it.
    if (!activity) throw std::runtime_error("no host activity to open the Wi-Fi picker from");
    activity->startActivity(sdk::kActionPickWifiNetwork);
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
