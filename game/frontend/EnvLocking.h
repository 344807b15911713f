#pragma once
// Shows two environments of the chooser as locked or open, each by an integer key named in
// scene data that opens it when it holds 1.
#include "engine/core/World.h"

#include <string>

namespace game {

class EnvLocking : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> JungleLocked, JungleUnlocked;
    engine::Ref<engine::SceneObject> MountLocked, MountUnlocked;
    std::string setStringValue1, setStringValue2;

    void update() override;
};

} // namespace game
