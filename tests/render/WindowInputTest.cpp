// The window's events become engine input and UI actions. Events are made by hand, so these
// tests need no display.
#include "render/WindowInput.h"
#include "engine/input/Input.h"
#include "kits/touchinput/TouchInput.h"
#include "tests/render/UiScene.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using render_test::UiScene;

// The window is half the canvas size: window pixels times two are canvas pixels, y flipped.
constexpr Vec2 kInputWindow{960, 540};

class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest() {
        // The result is unused; the call is there to have the system in the world, whose units per
        // pixel scale the drags checked below.
        scene.world().system<kits::TouchInput>();
        // No real window exists to report its size, and positions cannot be converted to the
        // canvas without it.
        input.setWindowSize(kInputWindow);
    }

    // A canvas point in window pixels, origin top-left as SDL gives them.
    static SDL_Point at(Vec2 canvas) {
        // Canvas point 300, 150 becomes window pixel 150, 465.
        return {int(canvas.x / 2), int(kInputWindow.y - canvas.y / 2)};
    }
    // Only the position is set; SDL's relative movement stays 0, so a drag has to be worked out
    // from successive positions.
    void motion(Vec2 canvas) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = at(canvas).x;
        e.motion.y = at(canvas).y;
        input.handle(e);
    }
    void button(Uint8 which, bool down, Vec2 canvas) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = at(canvas).x;
        e.button.y = at(canvas).y;
        input.handle(e);
    }
    void key(SDL_Keycode k, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        input.handle(e);
    }
    // Carries no position, so the element under the wheel has to come from the pointer events
    // before it.
    void wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        input.handle(e);
    }
    engine::Input& engineInput() { return scene.world().system<engine::Input>(); }

    // Declared before `input`, which is built from this scene's world.
    UiScene scene;
    render::WindowInput input{scene.world()};
};

TEST_F(WindowInputTest, AClickPressesTheButtonItStartedAndEndedOn) {
    // With the default size of 200 x 100 it spans 860..1060 by 490..590: a release at 980, 560 is
    // still on it, one at 100, 100 is not.
    scene.button("PlayButton", *scene.canvas, {960, 540});
    button(SDL_BUTTON_LEFT, true, {960, 540});
    EXPECT_TRUE(scene.presses().empty()) << "a button fires on release";
    button(SDL_BUTTON_LEFT, false, {980, 560});
    EXPECT_EQ(scene.presses(), std::vector<std::string>{"PlayButton"});

    button(SDL_BUTTON_LEFT, true, {960, 540});
    button(SDL_BUTTON_LEFT, false, {100, 100});
    EXPECT_EQ(scene.presses().size(), 1u) << "released off the button: no press";
}

TEST_F(WindowInputTest, ALeftDragOnTheViewDrivesTheLookAxes) {
    scene.button("PlayButton", *scene.canvas, {960, 540});
    // Well outside the button, so the press that follows belongs to the view.
    motion({200, 200});
    button(SDL_BUTTON_LEFT, true, {200, 200});
    scene.w.step();
    motion({300, 150});
    scene.w.step();
    // From 200, 200 to 300, 150 is right and down, hence a positive X and a negative Y.
    EXPECT_GT(engineInput().axis("Mouse X"), 0);
    EXPECT_LT(engineInput().axis("Mouse Y"), 0);
    EXPECT_EQ(engineInput().mousePosition(), Vec2(150, 75)) << "window pixels, y up";
    button(SDL_BUTTON_LEFT, false, {300, 150});
    scene.w.step();
    motion({400, 150});
    scene.w.step();
    EXPECT_EQ(engineInput().axis("Mouse X"), 0) << "no drag once released";
}

TEST_F(WindowInputTest, DraggingASliderMovesItAndNotTheView) {
    // The track spans 660..1260, so the press is at its left end, value 0, and the drag ends in
    // its middle, 0.5.
    auto& zoom = scene.slider("Zoom", *scene.canvas, {960, 100}, {600, 60}, 0, 1, 0);
    motion({660, 100});
    button(SDL_BUTTON_LEFT, true, {660, 100});
    scene.w.step();
    motion({960, 100});
    scene.w.step();
    EXPECT_NEAR(zoom.value, 0.5f, 0.01f);
    EXPECT_EQ(engineInput().axis("Mouse X"), 0);
    button(SDL_BUTTON_LEFT, false, {960, 100});
    // The pointer is still over the slider. Two notches take it from 0.5 to 0.7, a tenth of its
    // range each.
    wheel(2);
    EXPECT_NEAR(zoom.value, 0.7f, 0.01f) << "the wheel over the slider";
}

TEST_F(WindowInputTest, KeysAndTheRightButtonTriggerTheirShortcuts) {
    scene.button("FireButton", *scene.canvas, {1700, 200});
    scene.button("ReloadButton", *scene.canvas, {1700, 400});
    scene.button("ScopeButton", *scene.canvas, {1700, 600});
    scene.button("PauseButton", *scene.canvas, {100, 1000});
    // Each shortcut presses a button found by its object's name. Space is pressed and released but
    // counts once, R is never released and still counts, and the right click works although it
    // lands on no button.
    key(SDLK_SPACE);
    key(SDLK_SPACE, false);
    key(SDLK_r);
    button(SDL_BUTTON_RIGHT, true, {960, 540});
    button(SDL_BUTTON_RIGHT, false, {960, 540});
    key(SDLK_ESCAPE);
    EXPECT_EQ(scene.presses(), (std::vector<std::string>{"FireButton", "ReloadButton",
                                                         "ScopeButton", "PauseButton"}));
    scene.w.step();
    EXPECT_TRUE(engineInput().key(engine::Key::Escape)) << "keys reach the game too";
}

TEST_F(WindowInputTest, TheRightButtonScopesInAndOutInTurn) {
    auto rightClick = [this] {
        button(SDL_BUTTON_RIGHT, true, {960, 540});
        button(SDL_BUTTON_RIGHT, false, {960, 540});
    };
    auto& unscope = scene.button("Unscope", *scene.canvas, {200, 200});
    // Inactive for the first click, as a game would hide it while not scoped in.
    unscope.object().setActive(false);
    scene.button("Scope", *scene.canvas, {200, 400});
    rightClick(); // only the scope-in button is there
    unscope.object().setActive(true);
    rightClick(); // both are there: out, since it went in last
    // Both buttons are still active, and the choice goes back to Scope because Unscope was pressed
    // last.
    rightClick();
    EXPECT_EQ(scene.presses(), (std::vector<std::string>{"Scope", "Unscope", "Scope"}));

    // A right drag aims from its first pixel and scopes nothing.
    button(SDL_BUTTON_RIGHT, true, {960, 540});
    motion({1160, 540});
    scene.w.step();
    // The drag counts in canvas units: 1160 - 960 = 200, though the pointer moved only 100 window
    // pixels.
    EXPECT_FLOAT_EQ(engineInput().axis("Mouse X"), 200 * kits::TouchInput::kDefaultUnitsPerPixel);
    button(SDL_BUTTON_RIGHT, false, {1160, 540});
    EXPECT_EQ(scene.presses().size(), 3u);
}

TEST_F(WindowInputTest, F1TogglesTheHelpAndEscClosesIt) {
    scene.button("PauseButton", *scene.canvas, {100, 1000});
    key(SDLK_F1);
    EXPECT_TRUE(input.helpShown());
    // The same key pauses when the help is not shown; here the help takes it first, and the pause
    // button must hear nothing.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(input.helpShown());
    EXPECT_TRUE(scene.presses().empty()) << "Esc closed the help, it did not pause";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_TRUE(input.quitRequested());
}

} // namespace
