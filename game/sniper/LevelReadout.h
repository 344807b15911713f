#pragma once
// The HUD line of a sniper level: "Level 1 · 3 of 5 left" (the level number counted from 1,
// the animals still alive and the level's quota).
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

class DeerGameManager;

class LevelReadout : public engine::Behaviour {
public:
    engine::Ref<DeerGameManager> Director;
    engine::Ref<engine::Text> Label;

    // The line for a level (from 0), the animals left and the quota.
    static std::string line(int level, int left, int quota);

    void lateUpdate() override;
};

} // namespace game
