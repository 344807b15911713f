#pragma once
// The modern-day environment's level list (see LevelLocks).
#include "game/frontend/LevelLocks.h"
#include "game/frontend/PrefKeys.h"

namespace game {

class LockingManagementModren : public EraLevels {
public:
    // The modern-day level chosen last; the modern-day enemy groups read it; kept for the rest of
    // the run.
    static inline int LevelNumberMMD = 1;

    void LoadLevel1(int lvl) { chooseLevel(LevelNumberMMD, lvl, "modernDay"); }

private:
    std::string_view keyPrefix() const override { return prefkeys::kMMLD; }
};

} // namespace game
