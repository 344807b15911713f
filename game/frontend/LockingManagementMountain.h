#pragma once
// The mountain environment's level list.
#include "engine/core/World.h"

namespace game {

class LockingManagementMountain : public engine::Behaviour {
public:
    // The mountain level chosen last; the vehicle hunt plays it and raises it for its next level;
    // kept for the rest of the run.
    static inline int LevelNumberM = 0;
};

} // namespace game
