/*
 * Registers the mountain level list during static initialisation; its LoadMountainLevel operation
 * passes LevelNumberM on to startLevel by name.
 */
#include "game/frontend/LockingManagementMountain.h"

namespace game {

static const bool lockingManagementMountainRegistered =
    withLevelLocks(engine::reflect<LockingManagementMountain>("LockingManagementMountain")
                       .op("LoadMountainLevel", &LockingManagementMountain::LoadMountainLevel))
        .done();

} // namespace game
