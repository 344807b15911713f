/*
 * Hands received settings text to AdsRemoteSettings::Save, which stores and applies it at once;
 * hasInitialized is not tested, so text arriving before Initialize is accepted too.
 */
#include "game/ads/FetchAdsRemoteSettings.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdsRemoteSettings.h"

namespace game {

void FetchAdsRemoteSettings::ParseData(std::string data) {
    if (data.size() < 3) return;
    AdsRemoteSettings::Instance().Save(data);
}

static const bool fetchAdsRemoteSettingsRegistered =
    engine::reflect<FetchAdsRemoteSettings>("FetchAdsRemoteSettings")
        .field("hasInitialized", &FetchAdsRemoteSettings::hasInitialized)
        .op("Initialize", &FetchAdsRemoteSettings::Initialize)
        .op("ParseData", &FetchAdsRemoteSettings::ParseData)
        .done();

} // namespace game
