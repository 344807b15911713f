#pragma once
// Takes one picture of a world after it has played for a while: frames step a fixed real time,
// and at the first frame boundary at or past `seconds` the view is drawn off screen (in a
// hidden window) and written as a PNG. Used frame by frame like WindowPlayer.
#include "engine/core/World.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Window.h"

#include <filesystem>
#include <functional>
#include <string>

namespace render {

struct ScreenshotOptions {
    std::filesystem::path file;
    double seconds = 0; // of the scene before the frame is taken
    int width = 1280;
    int height = 720;
    double step = 1.0 / 60.0;
};

class ScreenshotTaker {
public:
    // Opens the hidden window; throws WindowError when there is no display or no GL 3.3.
    ScreenshotTaker(engine::World& world, ScreenshotOptions options);

    double beginFrame() const { return options_.step; }
    // False once the picture is taken (or could not be written).
    bool endFrame();
    // Takes the picture now (a run that ended early), unless it is taken already.
    void takeNow();

    bool taken() const { return taken_; }
    bool written() const { return taken_ && problem_.empty(); }
    const std::string& problem() const { return problem_; }

private:
    engine::World& world_;
    ScreenshotOptions options_;
    Window window_;
    Renderer renderer_;
    RenderTarget target_;
    bool taken_ = false;
    std::string problem_;
};

// Steps the world with `step` until `seconds` have passed, then writes the picture; false with
// the reason in `problem` when it could not be written. Throws WindowError without a display.
bool captureScreenshot(engine::World& world, const ScreenshotOptions& options,
                       const std::function<void(double)>& step, std::string& problem);

} // namespace render
