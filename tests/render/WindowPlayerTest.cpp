// The window as the player gets it: SDL's own event queue feeds the game, frames step by the
// wall clock within the clamp, and closing the window ends the play.
#include "render/WindowPlayer.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/SniperWorld.h"
#include "tests/render/XvfbTest.h"

#include <SDL2/SDL.h>

namespace {

using engine::Vec2;

class WindowPlayerTest : public render_test::XvfbTest {
protected:
    // Pushes a left click at a canvas point into SDL's queue, as the desktop would.
    static void clickAt(Vec2 canvas, Vec2 window) {
        Vec2 at = canvas * (window.y / 1080.0f);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(at.x);
            e.button.y = int(window.y - at.y);
            SDL_PushEvent(&e);
        }
    }

    testing_support::TestWorld t;
};

TEST_F(WindowPlayerTest, PlaysTheSniperSceneFromTheDesktopsEvents) {
    render_test::loadSniperScene(t);
    render::PlayOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.window.vsync = false;
    render::WindowPlayer player(t.world(), options);
    auto& rifle = *t->findFirst<game::SniperControllerScrip>();
    for (int i = 0; i < 90; ++i) {
        double step = player.beginFrame();
        EXPECT_GE(step, 0);
        EXPECT_LE(step, options.maxStep);
        t->step(step);
        ASSERT_TRUE(player.endFrame());
    }
    ASSERT_FALSE(rifle.firingGun);
    float rounds = rifle.Ammo_Current;
    Vec2 fire = t->findByPath("Canvas/Hud/Fire")->get<engine::RectTransform>()->rect().center();
    clickAt(fire, {640, 360});
    for (int i = 0; i < 3; ++i) {
        t->step(player.beginFrame());
        player.endFrame();
    }
    EXPECT_EQ(rifle.Ammo_Current, rounds - 1) << "the click on FIRE fired";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    t->step(player.beginFrame());
    EXPECT_FALSE(player.endFrame()) << "closing the window ends the play";
}

} // namespace
