#include "render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace render {

namespace {
std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}
} // namespace

void quitSdlSubsystem(unsigned int subsystem) {
    SDL_QuitSubSystem(subsystem);
    // The last one out shuts SDL down whole, so its helpers (the desktop bus) let go too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

namespace {
// The video driver SDL settles on, or empty (with the reason) when there is none.
std::string videoDriver(std::string* reason) {
    std::string driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* name = SDL_GetCurrentVideoDriver();
        driver = name ? name : "";
    } else if (reason) {
        *reason = sdlError("no display");
    }
    quitSdlSubsystem(SDL_INIT_VIDEO);
    return driver;
}
} // namespace

bool displayAvailable(std::string* reason) {
    std::string driver = videoDriver(reason);
    if (driver != "offscreen" && driver != "dummy") return !driver.empty();
    if (reason) *reason = "no display (only SDL's " + driver + " video driver)";
    return false;
}

bool videoAvailable(std::string* reason) {
    return !videoDriver(reason).empty();
}

Window::Window(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string why = sdlError("no display");
        quitSdlSubsystem(SDL_INIT_VIDEO);
        throw WindowError(why);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) {
        std::string why = sdlError("cannot open the window");
        quitSdlSubsystem(SDL_INIT_VIDEO);
        throw WindowError(why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || epoxy_gl_version() < 33) {
        std::string why = context_ ? "the OpenGL driver offers no 3.3 core profile"
                                   : sdlError("no OpenGL 3.3 core context");
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        quitSdlSubsystem(SDL_INIT_VIDEO);
        throw WindowError(why);
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    quitSdlSubsystem(SDL_INIT_VIDEO);
}

PixelSize Window::size() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

PixelSize Window::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace render
