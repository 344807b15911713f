/*
 * Registers the desert level list during static initialisation; LoadDesertLevel is the operation
 * name that callers must match.
 */
#include "game/frontend/LockingManagementDesert.h"

namespace game {

static const bool lockingManagementDesertRegistered =
    withLevelLocks(engine::reflect<LockingManagementDesert>("LockingManagementDesert")
                       .op("LoadDesertLevel", &LockingManagementDesert::LoadDesertLevel))
        .done();

} // namespace game
