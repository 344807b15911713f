/*
 * Plays a world up to a set time, tracking the scene without drawing it, then draws one frame off
 * screen and writes it to a file. captureScreenshot() runs the whole loop; endFrame() decides
 * after each step whether the time has come.
 */
#include "render/ScreenshotTaker.h"

#include "engine/input/Input.h"
#include "render/PngFile.h"

namespace render {

// The window is declared before the renderer and the target, so its GL context exists when they
// are built.
ScreenshotTaker::ScreenshotTaker(engine::World& world, ScreenshotOptions options)
    : world_(world), options_(std::move(options)),
      window_(hiddenWindow(options_.width, options_.height)),
      target_(options_.width, options_.height) {
    world.system<engine::Input>().setScreenSize({float(options_.width), float(options_.height)});
}

bool ScreenshotTaker::endFrame() {
    // The tolerance keeps rounding in the summed steps from costing an extra frame.
    if (world_.clock().real < options_.seconds - engine::kClockEpsilon) {
        renderer_.track(world_);
        return true;
    }
    takeNow();
    return false;
}

void ScreenshotTaker::takeNow() {
    if (taken_) return;
    // Set before the work, so a failed write also ends the loop, with its reason in problem_.
    taken_ = true;
    target_.bind();
    renderer_.draw(world_, options_.width, options_.height, HelpMode::Hidden);
    // Reads the bound target, so it comes before the switch back to framebuffer 0.
    std::vector<unsigned char> pixels = readPixels(options_.width, options_.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    writePng(options_.file, options_.width, options_.height, pixels, problem_);
}

bool captureScreenshot(engine::World& world, const ScreenshotOptions& options,
                       const std::function<void(double)>& step, std::string& problem) {
    ScreenshotTaker taker(world, options);
    if (world.clock().real >= options.seconds - engine::kClockEpsilon) taker.takeNow();
    while (!taker.taken()) {
        step(taker.beginFrame());
        // On quitting early the picture is taken at once, and the loop ends after this pass.
        if (world.app().quitRequested()) taker.takeNow();
        taker.endFrame();
    }
    problem = taker.problem();
    return taker.written();
}

} // namespace render
