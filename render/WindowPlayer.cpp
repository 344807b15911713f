/*
 * Splits a windowed frame into two halves around the caller's world step. beginFrame handles
 * waiting events and returns the time to step; endFrame plays sound, draws, swaps and reports
 * whether to go on. Call them in turn, since endFrame measures from the frame start that
 * beginFrame recorded.
 */
#include "render/WindowPlayer.h"

#include "kits/touchinput/TouchInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace render {

namespace {

constexpr double kMinFrameSeconds = 1.0 / 144; // where vsync does not wait, do not spin
constexpr double kFirstStep = 1.0 / 60;

double secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

} // namespace

WindowPlayer::WindowPlayer(engine::World& world, const PlayOptions& options)
    : world_(world), options_(options), window_(options.window), input_(world) {
    world.system<kits::TouchInput>(); // a left drag on the view looks around
    start_ = secondsNow();
    // Backdated so that the first frame steps about a sixtieth of a second instead of nearly
    // nothing.
    last_ = start_ - kFirstStep;
}

double WindowPlayer::beginFrame() {
    PixelSize size = window_.size();
    input_.setWindowSize({float(size.width), float(size.height)});
    SDL_Event event;
    while (SDL_PollEvent(&event))
        input_.handle(event);
    frameStart_ = secondsNow();
    // With maxStep at 0.1, a stall of 2 seconds steps 0.1 and the other 1.9 are dropped, not made
    // up later.
    double step = std::clamp(frameStart_ - last_, 0.0, options_.maxStep);
    last_ = frameStart_;
    return step;
}

bool WindowPlayer::endFrame() {
    audio_.update(world_);
    PixelSize pixels = window_.drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    HelpMode help = input_.helpShown()                            ? HelpMode::Open
                    : frameStart_ - start_ < options_.hintSeconds ? HelpMode::Hint
                                                                  : HelpMode::Hidden;
    renderer_.draw(world_, pixels.width, pixels.height, help);
    window_.swap();
    double spent = secondsNow() - frameStart_;
    if (spent < kMinFrameSeconds) SDL_Delay(Uint32((kMinFrameSeconds - spent) * 1000));
    return !input_.quitRequested();
}

} // namespace render
