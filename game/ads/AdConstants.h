#pragma once
// The small questions every ad class asks, and the two persistent switches (accepting the
// privacy policy, entering debug mode). Nothing is kept here: all of it lives in the
// preferences store of the world being run.
#include "game/ads/AdEnums.h"

#include <optional>
#include <string>

namespace game {

class AdConstants {
public:
    // True unless the machine reports no network at all; no request is made, so a network
    // without internet access still counts.
    static bool InternetAvailable();
    static bool PolicyAccepted();
    // Stores the acceptance and flushes the store at once.
    static void AcceptPolicy();
    // A development build of the engine, or "DevMode" = 1: debug mode for the whole ad layer.
    static bool IsDebugBuild();
    // False exactly once per installation (the first call, which marks "ShowAppOpen"), then true.
    static bool ShowAppOpenAfterwards();
    // Stores "DevMode", says so in a toast, flushes and quits; nothing when already in debug mode.
    static void SwitchToDebugMode();
    // AdMob's public sample unit for the format; none for RewardedInt and unknown values.
    static std::optional<std::string> GetAdmobTestID(AdFormat format);
};

} // namespace game
