#pragma once
// How often and how the ad layer may bother the player, as last received from outside: the
// connectivity popup switch, the low-memory mediation switch and the minimum gap between
// interstitials. The game data's "RemoteSettings" record (data/resources/RemoteSettings.json)
// gives the first values; a JSON copy under "AdsSettings_Key" in the preferences store
// overlays them, and a received JSON text (Save) replaces that copy.
#include "engine/core/World.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class AdsRemoteSettings {
public:
    bool ShowInternetPopup = true;
    bool ShowMediationOn2GB = false;
    std::int32_t NextInterstitialDelay = 10; // seconds

    // The record of the world being run, loaded on first use (game data, then Load).
    static AdsRemoteSettings& Instance();
    static void Initialize() { Instance(); }

    // Applies the stored copy; stores the current values when there is none or it is unreadable.
    void Load();
    // Stores a received JSON text, flushes, and applies it at once.
    void Save(std::string_view json);

    // The record as one JSON object, its fields in declaration order.
    std::string ToJson() const;
    // Overwrites the fields present in `json`; false (nothing changed) when it is not a JSON
    // object or a field holds a value of the wrong kind.
    bool FromJsonOverwrite(std::string_view json);
};

} // namespace game
