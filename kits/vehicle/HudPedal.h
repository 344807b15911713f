#pragma once
// A pedal of the driving HUD, on an object with a Button (so that a press lands on it, not on
// the view): held, it sets `axis` to `value` ("Vertical" 1 for the gas, -1 for the brake).
#include "engine/core/World.h"

#include <string>

namespace kits {

class HudPedal : public engine::Behaviour {
public:
    std::string axis = "Vertical";
    float value = 1;

    void awake() override;
};

} // namespace kits
