#pragma once
// Turns the window's mouse and keyboard events into the engine's input and UI actions:
//   - pointer, buttons, wheel and keys are fed to engine::Input (y flipped to point up), so the
//     touch-input kit makes the look axes from a left drag on the 3D view;
//   - a left click (press and release on the same button) presses that UI button, and a button
//     that clicks on press (FIRE) is pressed on the way down and held until the release;
//   - a left press on a slider drags it; the wheel moves a slider (see SliderControl);
//   - Space, R, a right click and Esc trigger their shortcuts (see Shortcuts); a right click
//     (let go within a few pixels of its press) scopes in and out in turn, a right drag aims;
//     F1 toggles the help.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "render/SliderControl.h"

union SDL_Event;

namespace render {

class WindowInput {
public:
    static constexpr float kClickSlop = 6; // window pixels a click may move and stay a click

    explicit WindowInput(engine::World& world);

    // The window's size in window coordinates; call before each frame's events.
    void setWindowSize(engine::Vec2 size);
    void handle(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    bool helpShown() const { return help_; }

private:
    engine::Vec2 toEngine(int x, int y) const; // window pixels, origin bottom-left
    engine::Vec2 toCanvas(engine::Vec2 windowPoint) const;
    void mouseButton(int button, bool down, engine::Vec2 point);
    void key(int keycode, bool down, bool repeat);
    // Scopes in, or out when it scoped in last; whichever of the two buttons is there.
    void toggleScope();

    engine::World& world_;
    engine::Vec2 size_{1280, 720};
    engine::Vec2 pointer_{0};
    engine::Vec2 rightPressedAt_{0};
    SliderControl sliders_;
    bool leftFed_ = false; // whether the left press went to the 3D view
    bool quit_ = false;
    bool help_ = false;
    bool scopedIn_ = false;
};

} // namespace render
