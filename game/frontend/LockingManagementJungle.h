#pragma once
// The jungle environment's level list (see LevelLocks).
#include "game/frontend/LevelLocks.h"
#include "game/frontend/PrefKeys.h"

namespace game {

class LockingManagementJungle : public OutdoorLevels {
public:
    // The jungle level chosen last, kept for the rest of the run.
    static inline int LevelNumberJ = 0;

    void LoadJungleLevel(int lvl) { startLevel(LevelNumberJ, lvl, "Jungle"); }

private:
    std::string_view keyPrefix() const override { return prefkeys::kJL; }
};

} // namespace game
