#pragma once
// Shows two environments of the chooser as locked or open, each by an integer key named in
// scene data that opens it when it holds 1, and offers the video that opens one.
#include "engine/core/World.h"

#include <string>

namespace game {

class EnvLocking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> JungleLocked, JungleUnlocked;
    engine::Ref<engine::SceneObject> MountLocked, MountUnlocked;
    std::string setStringValue1, setStringValue2;

    void update() override;
    // A rewarded video whose reward opens environment `m` ("mode" m, 1 to 4, sets "mode"m)
    // rather than paying coins.
    void WatchToOpen(int m);
};

} // namespace game
