/*
 * Fetches the ad switches from Remote Config in three steps, each started by the callback of the
 * one before: fetch, activate, read. The callbacks hold a Ref and stop if the component has gone
 * in the meantime. The flags are static, so they outlast the component and keep their values until
 * another activation or ResetSwitches.
 */
#include "game/ads/FirebaseRemoteConfig.h"

#include "engine/core/Reflection.h"
#include "sdk/firebase/RemoteConfig.h"

#include <utility>

namespace game {

bool FirebaseRemoteConfig::IsShowAdmobFirst = false;
bool FirebaseRemoteConfig::IsShowAds = false;
bool FirebaseRemoteConfig::IsShowMenuAdaptiveBanner = false;
bool FirebaseRemoteConfig::IsShowGamePlayAdaptiveBanner = false;
bool FirebaseRemoteConfig::IsShowMenuRecBanner = false;
bool FirebaseRemoteConfig::IsShowGamePlayRecBanner = false;
bool FirebaseRemoteConfig::IsShowPauseInit = false;

namespace {
// Read in this order after activation.
const std::pair<const char*, bool*> kSwitches[] = {
    {"ShowAdmobFirst", &FirebaseRemoteConfig::IsShowAdmobFirst},
    {"ShowAds", &FirebaseRemoteConfig::IsShowAds},
    {"ShowMenuAdaptiveBanner", &FirebaseRemoteConfig::IsShowMenuAdaptiveBanner},
    {"ShowGamePlayAdaptiveBanner", &FirebaseRemoteConfig::IsShowGamePlayAdaptiveBanner},
    {"ShowMenuRecBanner", &FirebaseRemoteConfig::IsShowMenuRecBanner},
    {"ShowGamePlayRecBanner", &FirebaseRemoteConfig::IsShowGamePlayRecBanner},
    {"ShowPauseInit", &FirebaseRemoteConfig::IsShowPauseInit},
};
} // namespace

// Walks the same table as ActivateComplete, so a switch added to kSwitches is both read and reset
// with no further change.
void FirebaseRemoteConfig::ResetSwitches() {
    for (auto& [key, value] : kSwitches)
        *value = false;
}

void FirebaseRemoteConfig::FetchDataAsync() {
    // Cache expiration 0: always the server's values, never cached ones.
    sdk::RemoteConfig::DefaultInstance(world()).FetchAsync(
        0, [self = engine::Ref<FirebaseRemoteConfig>(this)](const sdk::RemoteConfig::Task& task) {
            if (self) self->FetchComplete(task.completed);
        });
}

void FirebaseRemoteConfig::FetchComplete(bool completed) {
    sdk::RemoteConfig& config = sdk::RemoteConfig::DefaultInstance(world());
    // A completed task only means that the fetch ended; the status tells whether it succeeded. On
    // failure the flags keep their values.
    if (!completed || config.LastFetchStatus() != sdk::RemoteConfig::FetchStatus::Success) return;
    // Fetched values do not take effect until they are activated, so the switches are read in the
    // callback.
    config.ActivateAsync([self = engine::Ref<FirebaseRemoteConfig>(this)](auto&) {
        if (self) self->ActivateComplete();
    });
}

void FirebaseRemoteConfig::ActivateComplete() {
    sdk::RemoteConfig& config = sdk::RemoteConfig::DefaultInstance(world());
    for (auto& [key, value] : kSwitches)
        *value = config.GetBoolean(key);
}

static const bool firebaseRemoteConfigRegistered =
    engine::reflect<FirebaseRemoteConfig>("FirebaseRemoteConfig")
        .op("FetchDataAsync", &FirebaseRemoteConfig::FetchDataAsync)
        .done();

} // namespace game
