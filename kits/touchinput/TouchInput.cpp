#include "kits/touchinput/TouchInput.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace kits {

using engine::Input;
using engine::Key;
using engine::Ui;
using engine::Vec2;

namespace {
constexpr int kLeft = 0, kRight = 1;
}

TouchInput::TouchInput(engine::World& world) : world_(world) {
    world.system<Input>(); // samples first: its hook is in the Input phase before this one
    world.onPhase(engine::FramePhase::Input, [this] { sample(); });
}

void TouchInput::startDrag(int button) {
    Input& input = world_.system<Input>();
    Vec2 pressedAt = Ui::toCanvas(input.mousePressPosition(button), input.screenSize());
    // A left press that lands on a button belongs to the UI, not to the view.
    bool onButton = button == kLeft && world_.system<Ui>().buttonAt(pressedAt) != nullptr;
    dragButton_ = onButton ? -1 : button;
    last_ = pressedAt;
}

void TouchInput::sample() {
    Input& input = world_.system<Input>();
    Vec2 pointer = Ui::toCanvas(input.mousePosition(), input.screenSize());
    if (!dragging())
        for (int button : {kLeft, kRight})
            if (input.mouseButtonDown(button)) {
                startDrag(button);
                if (dragging()) break;
            }
    // The frame that lets go still turns, up to where the button came up.
    bool letGo = dragging() && !input.mouseButton(dragButton_);
    if (letGo) pointer = Ui::toCanvas(input.mouseReleasePosition(dragButton_), input.screenSize());
    Vec2 move = dragging() ? (pointer - last_) * unitsPerPixel : Vec2(0);
    last_ = pointer;
    if (letGo) dragButton_ = -1;
    float keyStep = keyLookSpeed * float(world_.clock().realDelta);
    move.x += keyStep * float(input.key(Key::Right) - input.key(Key::Left));
    move.y += keyStep * float(input.key(Key::Up) - input.key(Key::Down));
    input.offerAxis("Mouse X", move.x);
    input.offerAxis("Mouse Y", move.y);
}

} // namespace kits
