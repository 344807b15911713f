#pragma once
// A blocking popup about the missing connection, shown when a new scene becomes active while
// the device has no network; banners stay hidden meanwhile. Retry closes it once the network is
// back; the Wi-Fi picker is a button away.
#include "engine/core/World.h"

namespace game {

class NoInternetPopup : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Popup;
    bool PauseTimeScale = false;
    bool MuteAudioListner = false;

    void Retry();
    void ShowToast();
    void OpenWifiSettings();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void CheckInternet();
    void ShowPopup(bool value);
    // A bridge that fails (no host activity) is logged and answered false: the game goes on.
    bool openWifiPicker();
    int listener_ = 0;
    bool shown_ = false;
};

} // namespace game
