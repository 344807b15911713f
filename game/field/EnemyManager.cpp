/*
 * Copies the chosen level into lvlNo at scene start and switches each assigned group on or off by
 * its index.
 */
#include "game/field/EnemyManager.h"

#include "engine/core/Reflection.h"
#include "game/frontend/LockingManagementModren.h"

namespace game {

// With lvlNo 2 only the third group is on; a number outside the list turns them all off.
void EnemyManager::start() {
    lvlNo = LockingManagementModren::LevelNumberMMD;
    for (std::size_t i = 0; i < enemyLevels.size(); ++i)
        if (engine::SceneObject* group = enemyLevels[i].get()) group->setActive(int(i) == lvlNo);
}

static const bool enemyManagerRegistered = engine::reflect<EnemyManager>("EnemyManager")
                                               .field("enemyLevels", &EnemyManager::enemyLevels)
                                               .field("lvlNo", &EnemyManager::lvlNo)
                                               .done();

} // namespace game
