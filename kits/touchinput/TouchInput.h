#pragma once
// The touch-input kit: a drag of the pointer on the 3D view becomes the look axes "Mouse X"
// and "Mouse Y" of engine::Input, frame by frame. A drag is the left button (or a finger) held
// after going down outside every pressable UI button, or the right button held anywhere; each
// frame the axes are the pointer's move since the last frame in canvas pixels times
// unitsPerPixel (0.1: a drag across the 1920-pixel canvas is 192 units, which a look script
// adding the axis to its yaw turns into 192 degrees). A drag counts from the pixel where the
// button went down, so a quick flick that presses, moves and lets go within one frame still
// turns the view. The arrow keys add keyLookSpeed units per second of real time (left and down
// negative). Without either the axes are 0. A value set with Input::setAxis for a frame wins.
//
// Installed by getting it: world.system<kits::TouchInput>() (the runner and the window do).
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace kits {

class TouchInput : public engine::WorldSystem {
public:
    static constexpr float kDefaultUnitsPerPixel = 0.1f;
    static constexpr float kDefaultKeyLookSpeed = 40;

    explicit TouchInput(engine::World& world);

    float unitsPerPixel = kDefaultUnitsPerPixel;
    float keyLookSpeed = kDefaultKeyLookSpeed; // 0 leaves the arrow keys to other uses

    bool dragging() const { return dragButton_ >= 0; }

private:
    void sample();
    void startDrag(int button);

    engine::World& world_;
    int dragButton_ = -1;  // the mouse button of the drag, -1 without one
    engine::Vec2 last_{0}; // pointer in canvas pixels at the previous frame of the drag
};

} // namespace kits
