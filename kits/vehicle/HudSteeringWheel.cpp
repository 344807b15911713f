/*
 * Maps the pointer's horizontal place over the wheel to a steering value, for HudDriveInput to
 * offer.
 */
#include "kits/vehicle/HudSteeringWheel.h"

#include "engine/ui/RectTransform.h"
#include "kits/vehicle/HudDriveInput.h"

#include <algorithm>

namespace kits {

void HudSteeringWheel::awake() {
    world().system<HudDriveInput>();
}

float HudSteeringWheel::steerAt(engine::Vec2 canvasPoint) const {
    const auto* layout = object().get<engine::RectTransform>();
    if (!layout) return 0;
    const engine::Rect rect = layout->rect();
    const float half = rect.size().x / 2;
    if (half <= 0) return 0;
    // With the centre at x 300 and a half width of 100, a pointer at 350 steers 0.5 and one at 450
    // is held to 1.
    return std::clamp((canvasPoint.x - rect.center().x) / half, -1.0f, 1.0f);
}

static const bool hudSteeringWheelRegistered =
    engine::reflect<HudSteeringWheel>("HudSteeringWheel").done();

} // namespace kits
