#pragma once
// The modern-day environment's level list.
#include "engine/core/World.h"

namespace game {

class LockingManagementModren : public engine::Behaviour {
public:
    // The modern-day level chosen last; the modern-day enemy groups read it; kept for the rest of
    // the run.
    static inline int LevelNumberMMD = 1;
};

} // namespace game
