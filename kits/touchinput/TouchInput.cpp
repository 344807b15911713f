#include "kits/touchinput/TouchInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace kits {

using engine::Input;
using engine::Ui;
using engine::Vec2;

TouchInput::TouchInput(engine::World& world) : world_(world) {
    world.system<Input>(); // samples first: its hook is in the Input phase before this one
    world.onPhase(engine::FramePhase::Input, [this] { sample(); });
}

void TouchInput::sample() {
    Input& input = world_.system<Input>();
    Vec2 pointer = Ui::toCanvas(input.mousePosition(), input.screenSize());
    if (!input.mouseButton(0)) {
        dragging_ = false;
    } else if (input.mouseButtonDown(0)) {
        // A press that lands on a button belongs to the UI, not to the view.
        dragging_ = world_.system<Ui>().buttonAt(pointer) == nullptr;
        last_ = pointer;
    }
    Vec2 move = dragging_ ? pointer - last_ : Vec2(0);
    last_ = pointer;
    input.offerAxis("Mouse X", move.x * unitsPerPixel);
    input.offerAxis("Mouse Y", move.y * unitsPerPixel);
}

} // namespace kits
