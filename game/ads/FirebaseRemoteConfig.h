#pragma once
// The seven ad switches of Remote Config, fetched once when this component comes to life and
// published as process-wide flags. All are false until that fetch activates: with a failed
// fetch the run shows no ad at all.
#include "engine/core/World.h"

#include <string_view>

namespace game {

class FirebaseRemoteConfig : public engine::Behaviour {
public:
    static bool IsShowAdmobFirst;             // "ShowAdmobFirst": AdMob tried before MAX
    static bool IsShowAds;                    // "ShowAds": any ad at all
    static bool IsShowMenuAdaptiveBanner;     // published only
    static bool IsShowGamePlayAdaptiveBanner; // published only
    static bool IsShowMenuRecBanner;          // published only
    static bool IsShowGamePlayRecBanner;      // published only
    static bool IsShowPauseInit;              // published only

    void FetchDataAsync();
    void awake() override { FetchDataAsync(); }

    // Every switch back to false (a new run in the same process: tests).
    static void ResetSwitches();

private:
    void FetchComplete(bool completed);
    void ActivateComplete();
};

} // namespace game
