#pragma once
// Plays a world in a desktop window, one frame at a time, for whoever steps the world (the
// runner, with its scenario and trace): beginFrame() reads the mouse and keyboard and says how
// much real time the frame steps (the wall clock since the last one, clamped), the caller
// steps the world, endFrame() sounds and draws it.
#include "engine/core/World.h"
#include "render/AudioOutput.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "render/WindowInput.h"

#include <memory>

namespace render {

struct PlayOptions {
    WindowOptions window;
    double maxStep = 0.1;    // a stall never steps the game further than this in one frame
    double hintSeconds = 10; // how long the "F1" hint shows at the start
};

class WindowPlayer {
public:
    // Opens the window; throws WindowError when there is no display or no GL 3.3.
    WindowPlayer(engine::World& world, const PlayOptions& options);

    double beginFrame();
    // False once the player closed the window.
    bool endFrame();

private:
    engine::World& world_;
    PlayOptions options_;
    Window window_;
    Renderer renderer_;
    AudioOutput audio_;
    WindowInput input_;
    double start_ = 0, last_ = 0, frameStart_ = 0;
};

} // namespace render
