#pragma once
// The hunting ground whose level button was pressed last on this visit of the main menu, so that
// the weapon shop leads into that ground's own hunt. Nothing is chosen when the menu's play
// button led to the shop: the shop then offers its usual hunts.
#include "engine/core/World.h"

#include <string>

namespace game {

class GroundChoice : public engine::Behaviour {
public:
    // Lives for the run, like the lists' own level numbers; empty: no ground chosen.
    static inline std::string chosen;

    void start() override;
    void Choose(std::string ground);
};

} // namespace game
