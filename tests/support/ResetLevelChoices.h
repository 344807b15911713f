#pragma once
// For tests that play several runs in one process, where `hunt` starts each in a process of its
// own: the environment lists' chosen levels go back to the values a fresh process starts with.
#include "game/frontend/LockingManagementAncient.h"
#include "game/frontend/LockingManagementDesert.h"
#include "game/frontend/LockingManagementJungle.h"
#include "game/frontend/LockingManagementModren.h"
#include "game/frontend/LockingManagementModrenNight.h"
#include "game/frontend/LockingManagementMountain.h"

namespace testing_support {

inline void resetLevelChoices() {
    game::LockingManagementJungle::LevelNumberJ = 0;
    game::LockingManagementDesert::LevelNumber = 0;
    game::LockingManagementMountain::LevelNumberM = 0;
    game::LockingManagementAncient::LevelNumberAncient = 1;
    game::LockingManagementModren::LevelNumberMMD = 1;
    game::LockingManagementModrenNight::LevelNumberMMN = 1;
}

} // namespace testing_support
