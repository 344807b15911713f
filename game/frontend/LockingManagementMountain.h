#pragma once
// The mountain environment's level list (see LevelLocks).
#include "game/frontend/LevelLocks.h"
#include "game/frontend/PrefKeys.h"

namespace game {

class LockingManagementMountain : public OutdoorLevels {
public:
    // The mountain level chosen last; the vehicle hunt plays it and raises it for its next level;
    // kept for the rest of the run.
    static inline int LevelNumberM = 0;

    void LoadMountainLevel(int lvl) { startLevel(LevelNumberM, lvl, "Mountain"); }

private:
    std::string_view keyPrefix() const override { return prefkeys::kML; }
};

} // namespace game
