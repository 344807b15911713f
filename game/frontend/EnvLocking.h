#pragma once
// Shows two environments of the chooser as locked or open, each by an integer key named in
// scene data that opens it when it holds 1, and offers the video that opens one.
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <optional>
#include <string>

namespace game {

class EnvLocking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> JungleLocked, JungleUnlocked;
    engine::Ref<engine::SceneObject> MountLocked, MountUnlocked;
    std::string setStringValue1, setStringValue2;

    void update() override;
    // Leaving with the video still up (the scene goes, the chooser is switched off) ends the
    // hold there and then: its routine stops with it.
    void onDisable() override { restoreMode(); }
    void onDestroy() override { restoreMode(); }
    // A rewarded video whose reward opens environment `m` ("mode" m, 1 to 4, sets "mode"m)
    // rather than paying coins. "mode" holds m only while that video is on screen: a video that
    // never starts opens nothing, and once it is gone "mode" is back as it was, so a later
    // interstitial pays its coins.
    void WatchToOpen(int m);

private:
    // The ad on screen now, as its network and id; none between ads.
    struct ShownAd {
        bool admob;
        int ad;
        bool operator==(const ShownAd&) const = default;
    };
    std::optional<ShownAd> shownAd();
    engine::Routine HoldModeWhileShown(ShownAd video);
    void restoreMode();

    bool holding_ = false;
    std::string savedText_; // "mode" before the video: a text of the level lists,
    int savedNumber_ = 0;   // else a number
};

} // namespace game
