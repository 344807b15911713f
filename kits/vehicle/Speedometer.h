#pragma once
// The car's speed on the HUD in whole kilometres per hour ("72 km/h"), forward or back.
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"

namespace kits {

class Speedometer : public engine::Behaviour {
public:
    engine::Ref<CarController> car;
    engine::Ref<engine::Text> label;

    void lateUpdate() override;
};

} // namespace kits
