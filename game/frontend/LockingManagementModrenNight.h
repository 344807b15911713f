#pragma once
// The modern-night environment's level list (see LevelLocks).
#include "game/frontend/LevelLocks.h"
#include "game/frontend/PrefKeys.h"

namespace game {

class LockingManagementModrenNight : public EraLevels {
public:
    // The modern-night level chosen last, kept for the rest of the run.
    static inline int LevelNumberMMN = 1;

    void LoadLevel1(int lvl) { chooseLevel(LevelNumberMMN, lvl, "modernNight"); }

private:
    std::string_view keyPrefix() const override { return prefkeys::kMMLN; }
};

} // namespace game
