/*
 * Registers the modern-day level list during static initialisation; its LoadLevel1 operation
 * stores the choice in LevelNumberMMD.
 */
#include "game/frontend/LockingManagementModren.h"

namespace game {

static const bool lockingManagementModrenRegistered =
    withLevelLocks(engine::reflect<LockingManagementModren>("LockingManagementModren")
                       .op("LoadLevel1", &LockingManagementModren::LoadLevel1))
        .done();

} // namespace game
