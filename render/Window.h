#pragma once
// The desktop window with an OpenGL 3.3 core context (SDL2, functions through libepoxy).
// Opening fails with WindowError when there is no display or the driver has no GL 3.3.
#include <stdexcept>
#include <string>

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace render {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Wild Hunter"; // the name the splash and the menu show
    int width = 1280;
    int height = 720;
    bool hidden = false; // screenshots and benchmarks draw off screen
    bool vsync = true;
};

// A window that is never shown, without vsync: screenshots, benchmarks and tests draw off screen.
WindowOptions hiddenWindow(int width, int height);

struct PixelSize {
    int width = 0, height = 0;
};

class Window {
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In window coordinates (what mouse events use).
    PixelSize size() const;
    // In framebuffer pixels (differs from size() on high-density screens).
    PixelSize drawableSize() const;
    void swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Whether a window can be shown on a screen, with the reason when not (the first call decides
// for the process). Without one SDL may still
// draw off screen (its "offscreen" driver), which is no place to play.
bool displayAvailable(std::string* reason = nullptr);
// Whether windows can be made at all, on a screen or off it: enough for screenshots.
bool videoAvailable(std::string* reason = nullptr);

} // namespace render
