#pragma once
// While the scene holding it is active, AdMob shows its app-open ad as soon as one has loaded
// (from the second launch on).
#include "engine/core/World.h"

namespace game {

class AppOpenAdapter : public engine::Behaviour {
public:
    void start() override;
    void onDisable() override;
};

} // namespace game
