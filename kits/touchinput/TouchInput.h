#pragma once
// The touch-input kit: a drag of the pointer on the 3D view becomes the look axes "Mouse X"
// and "Mouse Y" of engine::Input, frame by frame. A drag is the left button (or a finger) held
// after going down outside every pressable UI button; each frame the axes are the pointer's
// move since the last frame in canvas pixels times unitsPerPixel (0.1: a drag across the
// 1920-pixel canvas is 192 units, which a look script adding the axis to its yaw turns into
// 192 degrees). Without a drag the axes are 0. A value set with Input::setAxis for a frame wins.
//
// Installed by getting it: world.system<kits::TouchInput>() (the runner and the window do).
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace kits {

class TouchInput : public engine::WorldSystem {
public:
    static constexpr float kDefaultUnitsPerPixel = 0.1f;

    explicit TouchInput(engine::World& world);

    float unitsPerPixel = kDefaultUnitsPerPixel;

    bool dragging() const { return dragging_; }

private:
    void sample();

    engine::World& world_;
    bool dragging_ = false;
    engine::Vec2 last_{0}; // pointer in canvas pixels at the previous frame of the drag
};

} // namespace kits
