/*
 * Routes each SDL event to the engine's input state, the UI and the slider control, keeping the
 * last pointer position and window size between events. Positions are flipped to a bottom-left
 * origin first, then mapped to the canvas for UI and sliders. A left press is offered to the ad
 * overlay, then the sliders, and only then to the UI and the 3D view. Key presses and right clicks
 * end in the shared shortcut actions. The window size must be current before events are handled,
 * since both conversions use it.
 */
#include "render/WindowInput.h"

#include "app/controls/Shortcuts.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "render/AdOverlay.h"
#include "render/KeyMap.h"

#include <SDL2/SDL.h>

namespace render {

using engine::Vec2;

namespace {
int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

WindowInput::WindowInput(engine::World& world) : world_(world) {}

void WindowInput::setWindowSize(Vec2 size) {
    // An empty size is ignored, so the conversions keep working with the last usable one.
    if (size.x <= 0 || size.y <= 0) return;
    size_ = size;
    world_.system<engine::Input>().setScreenSize(size);
}

Vec2 WindowInput::toEngine(int x, int y) const {
    // In a window 720 high, y = 700 from the top becomes 20 from the bottom.
    return {float(x), size_.y - float(y)};
}

Vec2 WindowInput::toCanvas(Vec2 p) const {
    return engine::Ui::toCanvas(p, size_);
}

void WindowInput::handle(const SDL_Event& e) {
    engine::Input& input = world_.system<engine::Input>();
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_MOUSEMOTION:
        pointer_ = toEngine(e.motion.x, e.motion.y);
        input.feedMouse(pointer_);
        world_.system<engine::Ui>().hover(toCanvas(pointer_));
        if (sliders_.dragging()) sliders_.drag(toCanvas(pointer_));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        pointer_ = toEngine(e.button.x, e.button.y);
        input.feedMouse(pointer_);
        mouseButton(engineButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, pointer_);
        break;
    case SDL_MOUSEWHEEL: {
        float notches = float(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        input.feedScroll(notches);
        // The wheel acts at the position stored by the last motion or button event.
        SliderControl::scroll(world_, toCanvas(pointer_), notches);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
    default:
        break;
    }
}

void WindowInput::mouseButton(int button, bool down, Vec2 point) {
    engine::Input& input = world_.system<engine::Input>();
    if (button < 0) return;
    if (button != 0) {
        input.feedMouseButton(button, down);
        // A right click scopes in or out; a right drag only aims (the touch-input kit).
        if (button == 1 && down) rightPressedAt_ = point;
        // Only the two end points count: let go 3 across and 4 up from the press is 5 pixels, a
        // click; 6 and 8 is 10, a drag.
        if (button == 1 && !down && glm::distance(point, rightPressedAt_) <= kClickSlop)
            toggleScope();
        return;
    }
    engine::Ui& ui = world_.system<engine::Ui>();
    Vec2 canvas = toCanvas(point);
    if (down) {
        // A full-screen ad is up: the click is its own.
        if (adOverlayClick(world_, canvas, engine::Canvas::sizeFor(size_))) return;
        // A press on a slider belongs to the slider, not to the view's look drag.
        if (sliders_.press(world_, canvas)) return;
        ui.pressDown(canvas);
        input.feedMouseButton(0, true);
        leftFed_ = true;
        return;
    }
    sliders_.release();
    // The release is fed only if its press was, so input sees no release for a press that an ad or
    // slider took.
    if (leftFed_) input.feedMouseButton(0, false);
    leftFed_ = false;
    ui.release(canvas);
}

void WindowInput::toggleScope() {
    using controls::Action;
    Action next = scopedIn_ ? Action::ScopeOut : Action::ScopeIn;
    Action other = scopedIn_ ? Action::ScopeIn : Action::ScopeOut;
    // The flag follows whichever action triggered, so a wrong guess corrects itself; if neither
    // does, it stays.
    if (controls::trigger(world_, next))
        scopedIn_ = next == Action::ScopeIn;
    else if (controls::trigger(world_, other))
        scopedIn_ = other == Action::ScopeIn;
}

void WindowInput::key(int keycode, bool down, bool repeat) {
    if (keycode == SDLK_F1) {
        if (down && !repeat) help_ = !help_;
        return;
    }
    engine::Key k = engineKey(keycode);
    world_.system<engine::Input>().feedKey(k, down);
    // Held-key repeats still reach the input above, but a shortcut fires once per press.
    if (!down || repeat) return;
    std::optional<controls::Action> action = controls::actionForKey(k);
    if (!action) return;
    // With the help open, Back only closes it and does not reach the game's action.
    if (*action == controls::Action::Back && help_)
        help_ = false;
    else
        controls::trigger(world_, *action);
}

} // namespace render
