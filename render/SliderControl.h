#pragma once
// Sliders under the mouse: a left press on one sets its value at the pointer and drags it; the
// wheel moves the knob of the slider under the pointer, else of the first active one (the zoom
// slider), by a tenth of its range per notch, forward up (or right).
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"

namespace render {

class SliderControl {
public:
    static constexpr float kStepsPerRange = 10;

    // The topmost interactable slider under the canvas point that no button or blocking image
    // covers; null when there is none.
    static engine::Slider* sliderAt(engine::World& world, engine::Vec2 canvasPoint);
    // The first active, enabled, interactable slider of the scene.
    static engine::Slider* firstActive(engine::World& world);
    static void scroll(engine::World& world, engine::Vec2 canvasPoint, float notches);

    // Starts a drag when the point is on a slider; whether it was.
    bool press(engine::World& world, engine::Vec2 canvasPoint);
    void drag(engine::Vec2 canvasPoint);
    void release() { dragged_.reset(); }
    bool dragging() const { return bool(dragged_); }

private:
    engine::Ref<engine::Slider> dragged_;
};

} // namespace render
