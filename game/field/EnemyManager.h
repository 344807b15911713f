#pragma once
// The modern-day environment's enemy groups: only the group of the chosen level
// (LevelNumberMMD) is active.
#include "engine/core/World.h"

#include <vector>

namespace game {

class EnemyManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> enemyLevels;
    int lvlNo = 0;

    void start() override;
};

} // namespace game
