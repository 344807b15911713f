/*
 * Asks the world for HudDriveInput as a pedal wakes, because that system is what reads the pedal's
 * axis and value.
 */
#include "kits/vehicle/HudPedal.h"

#include "kits/vehicle/HudDriveInput.h"

namespace kits {

void HudPedal::awake() {
    world().system<HudDriveInput>();
}

static const bool hudPedalRegistered = engine::reflect<HudPedal>("HudPedal")
                                           .field("axis", &HudPedal::axis)
                                           .field("value", &HudPedal::value)
                                           .done();

} // namespace kits
