/*
 * Runs a world either live in a window or off screen towards a single image. Both ways own the
 * window and renderer for the length of the call and leave the stepping to the caller's function.
 * Live play steps by measured time, while a screenshot uses a fixed step, so its number of steps
 * does not depend on the machine's speed.
 */
#include "render/WindowSession.h"

#include "engine/input/Input.h"
#include "render/AudioOutput.h"
#include "render/PngFile.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace render {

namespace {

constexpr double kMinFrameSeconds = 1.0 / 144; // where vsync does not wait, do not spin

double secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

} // namespace

void playInWindow(engine::World& world, const PlayOptions& options, const FrameStep& step) {
    // Declared first so that the GL context exists before the renderer is built and is destroyed
    // after it.
    Window window(options.window);
    Renderer renderer;
    AudioOutput audio;
    WindowInput input(world);
    const double start = secondsNow();
    double last = start - 1.0 / 60;
    while (!input.quitRequested() && !world.app().quitRequested()) {
        PixelSize size = window.size();
        input.setWindowSize({float(size.width), float(size.height)});
        SDL_Event event;
        while (SDL_PollEvent(&event))
            input.handle(event);
        double now = secondsNow();
        // The time is taken before stepping, so what the step and the drawing cost is counted in
        // the next frame's step.
        step(std::clamp(now - last, 0.0, options.maxStep));
        last = now;
        audio.update(world);
        PixelSize pixels = window.drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        HelpMode help = input.helpShown()                   ? HelpMode::Open
                        : now - start < options.hintSeconds ? HelpMode::Hint
                                                            : HelpMode::Hidden;
        renderer.draw(world, pixels.width, pixels.height, help);
        window.swap();
        double spent = secondsNow() - now;
        // The delay is cut to whole milliseconds: after 2 ms of work about 4.94 ms remain of the
        // 6.94, and it waits 4.
        if (spent < kMinFrameSeconds) SDL_Delay(Uint32((kMinFrameSeconds - spent) * 1000));
    }
}

bool captureScreenshot(engine::World& world, const ScreenshotOptions& o, const FrameStep& step,
                       std::string& problem) {
    WindowOptions hidden;
    hidden.width = o.width;
    hidden.height = o.height;
    hidden.hidden = true;
    hidden.vsync = false;
    Window window(hidden);
    Renderer renderer;
    RenderTarget target(o.width, o.height);
    world.system<engine::Input>().setScreenSize({float(o.width), float(o.height)});
    // The small margin keeps rounding in the summed clock from adding a step: 0.1 seconds at 1/60
    // should take 6 steps, not 7. With zero seconds the loop does not run at all.
    const double end = world.clock().real + o.seconds - engine::kClockEpsilon;
    while (world.clock().real < end && !world.app().quitRequested()) {
        step(o.step);
        renderer.track(world);
    }
    target.bind();
    renderer.draw(world, o.width, o.height, HelpMode::Hidden);
    // Reads from the framebuffer bound for reading, so it must come before the switch back to the
    // window's own.
    std::vector<unsigned char> pixels = readPixels(o.width, o.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return writePng(o.file, o.width, o.height, pixels, problem);
}

} // namespace render
