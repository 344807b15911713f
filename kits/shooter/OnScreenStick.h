#pragma once
// The on-screen walking stick: a press that lands on its rectangle and drags away from its
// centre gives a direction (x right, y forward, length up to 1 at `radius` canvas pixels) that
// the player walks by; the knob follows the finger. Its object should carry a Button so that
// the touch-input kit leaves the drag to it instead of turning the view.
#include "engine/ui/RectTransform.h"

namespace kits {

class OnScreenStick : public engine::Behaviour {
public:
    float radius = 110; // canvas pixels for a full push
    engine::Ref<engine::RectTransform> knob;
    engine::Vec2 direction{0};

    void update() override;

private:
    bool held_ = false;
};

} // namespace kits
