/*
 * Registers the modern-night level list during static initialisation; its LoadLevel1 operation
 * stores the choice in LevelNumberMMN, not the daytime number.
 */
#include "game/frontend/LockingManagementModrenNight.h"

namespace game {

static const bool lockingManagementModrenNightRegistered =
    withLevelLocks(engine::reflect<LockingManagementModrenNight>("LockingManagementModrenNight")
                       .op("LoadLevel1", &LockingManagementModrenNight::LoadLevel1))
        .done();

} // namespace game
