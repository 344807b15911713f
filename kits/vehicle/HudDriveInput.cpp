/*
 * Turns a press on a HUD button into an axis value, once per frame in the Input phase. The button
 * under the pointer is looked up afresh at each sample, so sliding off a pedal lets it go and
 * sliding onto another takes that one up.
 */
#include "kits/vehicle/HudDriveInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "kits/vehicle/HudPedal.h"
#include "kits/vehicle/HudSteeringWheel.h"

namespace kits {

HudDriveInput::HudDriveInput(engine::World& world) : world_(world) {
    world.system<engine::Input>(); // samples first: its hook is in the Input phase before this one
    world.onPhase(engine::FramePhase::Input, [this] { sample(); });
}

void HudDriveInput::sample() {
    engine::Input& input = world_.system<engine::Input>();
    if (!input.mouseButton(0) && input.touchCount() == 0) return;
    const engine::Vec2 pointer = engine::Ui::toCanvas(input.mousePosition(), input.screenSize());
    engine::Button* held = world_.system<engine::Ui>().buttonAt(pointer);
    if (!held) return;
    const engine::SceneObject& control = held->object();
    // Other HUD buttons pass through here too; only an enabled pedal or wheel on the same object
    // offers a value.
    if (const auto* pedal = control.get<HudPedal>(); pedal && pedal->isActiveAndEnabled())
        input.offerAxis(pedal->axis, pedal->value);
    if (const auto* wheel = control.get<HudSteeringWheel>(); wheel && wheel->isActiveAndEnabled())
        input.offerAxis(HudSteeringWheel::kAxis, wheel->steerAt(pointer));
}

} // namespace kits
