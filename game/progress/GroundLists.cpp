#include "game/progress/GroundLists.h"

#include "game/frontend/LockingManagementAncient.h"
#include "game/frontend/LockingManagementDesert.h"
#include "game/frontend/LockingManagementJungle.h"
#include "game/frontend/LockingManagementModren.h"
#include "game/frontend/LockingManagementModrenNight.h"
#include "game/frontend/PrefKeys.h"

#include <algorithm>

namespace game {

std::optional<int> chosenGroundLevel(std::string_view list) {
    namespace k = prefkeys;
    std::optional<int> level;
    if (list == k::kJL) level = LockingManagementJungle::LevelNumberJ;
    if (list == k::kL) level = LockingManagementDesert::LevelNumber;
    if (list == k::kAL) level = LockingManagementAncient::LevelNumberAncient;
    if (list == k::kMMLD) level = LockingManagementModren::LevelNumberMMD;
    if (list == k::kMMLN) level = LockingManagementModrenNight::LevelNumberMMN;
    // The Jungle's and the Desert's numbers are 0 before any choice: a hunt started directly
    // plays the list's first level.
    if (level) level = std::max(*level, 1);
    return level;
}

} // namespace game
