#pragma once
// Running a world on the desktop: playing it in a window, or stepping it and writing one
// frame as a PNG. The caller builds the world (scenes, game data) and says how one frame is
// stepped (the runner adds its scenario and trace around World::step).
#include "engine/core/World.h"
#include "render/Window.h"

#include <filesystem>
#include <functional>
#include <string>

namespace render {

// Steps the world by `realSeconds` of real time.
using FrameStep = std::function<void(double realSeconds)>;

struct PlayOptions {
    WindowOptions window;
    double maxStep = 0.1;    // a stall never steps the game further than this in one frame
    double hintSeconds = 10; // how long the "F1" hint shows at the start
};

// Opens the window and plays until it is closed or the game quits, stepping by the wall clock.
// Throws WindowError when no window can be opened.
void playInWindow(engine::World& world, const PlayOptions& options, const FrameStep& step);

struct ScreenshotOptions {
    std::filesystem::path file;
    double seconds = 0; // of the scene before the frame is taken
    int width = 1280;
    int height = 720;
    double step = 1.0 / 60.0;
};

// Steps `seconds` in fixed steps, then draws one frame off screen and writes it. False with the
// reason in `problem` when the file cannot be written; throws WindowError without a display.
bool captureScreenshot(engine::World& world, const ScreenshotOptions& options,
                       const FrameStep& step, std::string& problem);

} // namespace render
