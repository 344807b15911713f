#pragma once
// The steering wheel of the driving HUD, on an object with a Button and a RectTransform: held,
// it sets "Horizontal" to how far right of the wheel's centre the pointer is, -1 at its left
// edge to 1 at its right edge.
#include "engine/core/World.h"

namespace kits {

class HudSteeringWheel : public engine::Behaviour {
public:
    static constexpr const char* kAxis = "Horizontal";

    void awake() override;
    // The steering for a pointer at that canvas point.
    float steerAt(engine::Vec2 canvasPoint) const;
};

} // namespace kits
