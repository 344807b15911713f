/*
 * Registers the ancient level list during static initialisation, exposing LoadLevel1 by name and
 * passing through withLevelLocks before done().
 */
#include "game/frontend/LockingManagementAncient.h"

namespace game {

static const bool lockingManagementAncientRegistered =
    withLevelLocks(engine::reflect<LockingManagementAncient>("LockingManagementAncient")
                       .op("LoadLevel1", &LockingManagementAncient::LoadLevel1))
        .done();

} // namespace game
