#pragma once
// The ancient environment's level list (see LevelLocks).
#include "game/frontend/LevelLocks.h"
#include "game/frontend/PrefKeys.h"

namespace game {

class LockingManagementAncient : public EraLevels {
public:
    // The ancient level chosen last, kept for the rest of the run.
    static inline int LevelNumberAncient = 1;

    void LoadLevel1(int lvl) { chooseLevel(LevelNumberAncient, lvl, "ancient"); }

private:
    std::string_view keyPrefix() const override { return prefkeys::kAL; }
};

} // namespace game
