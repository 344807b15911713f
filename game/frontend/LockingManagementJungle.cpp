/*
 * Registers the jungle level list during static initialisation, with LoadJungleLevel callable by
 * name and withLevelLocks applied before done().
 */
#include "game/frontend/LockingManagementJungle.h"

namespace game {

static const bool lockingManagementJungleRegistered =
    withLevelLocks(engine::reflect<LockingManagementJungle>("LockingManagementJungle")
                       .op("LoadJungleLevel", &LockingManagementJungle::LoadJungleLevel))
        .done();

} // namespace game
