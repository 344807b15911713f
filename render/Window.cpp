#include "render/Window.h"

#include "render/QuietStderr.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace render {

namespace {
std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// SDL's video starts once and stays up for the rest of the process: taking it down unloads the
// X11 library, and bringing it up again soon after may fail to find the display.
const std::string& videoDriver(std::string* reason) {
    static std::string problem;
    static const std::string driver = [] {
        // Trying the drivers, the Wayland client prints its own complaint about XDG_RUNTIME_DIR
        // on every start without a display; what matters is said below, once.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem = sdlError("no display");
            return std::string();
        }
        const char* name = SDL_GetCurrentVideoDriver();
        return std::string(name ? name : "");
    }();
    if (driver.empty() && reason) *reason = problem;
    return driver;
}
} // namespace

bool displayAvailable(std::string* reason) {
    const std::string& driver = videoDriver(reason);
    // An empty name means video did not start, and videoDriver has already filled in the reason.
    // The two drivers named here start fine but show nothing on a screen.
    if (driver != "offscreen" && driver != "dummy") return !driver.empty();
    if (reason) *reason = "no display (only SDL's " + driver + " video driver)";
    return false;
}

bool videoAvailable(std::string* reason) {
    return !videoDriver(reason).empty();
}

WindowOptions hiddenWindow(int width, int height) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    return o;
}

Window::Window(const WindowOptions& o) {
    std::string why;
    if (!videoAvailable(&why)) throw WindowError(why);
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) throw WindowError(sdlError("cannot open the window"));
    context_ = SDL_GL_CreateContext(window_);
    // Creating the context also makes it current, which epoxy_gl_version needs. It returns major *
    // 10 + minor, so 3.3 is 33.
    if (!context_ || epoxy_gl_version() < 33) {
        why = context_ ? "the OpenGL driver offers no 3.3 core profile"
                       : sdlError("no OpenGL 3.3 core context");
        // The destructor does not run when a constructor throws, so both handles are released
        // here. The message is composed before that, while SDL still holds the error.
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        throw WindowError(why);
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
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
