#pragma once
// The on-screen pedals and steering wheel: while the pointer (or a finger) holds a HUD pedal
// or the wheel, the axis it drives takes its value for the frame, over the keys' value; a value
// set with Input::setAxis (a scenario's axis step) still wins. Installed by the first pedal or
// wheel that wakes.
#include "engine/core/World.h"

namespace kits {

class HudDriveInput : public engine::WorldSystem {
public:
    explicit HudDriveInput(engine::World& world);

private:
    void sample();

    engine::World& world_;
};

} // namespace kits
