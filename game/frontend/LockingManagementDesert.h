#pragma once
// The desert environment's level list (see LevelLocks).
#include "game/frontend/LevelLocks.h"
#include "game/frontend/PrefKeys.h"

namespace game {

class LockingManagementDesert : public OutdoorLevels {
public:
    // The desert level chosen last, kept for the rest of the run.
    static inline int LevelNumber = 0;

    void LoadDesertLevel(int lvl) { startLevel(LevelNumber, lvl, "Desert"); }

private:
    std::string_view keyPrefix() const override { return prefkeys::kL; }
};

} // namespace game
