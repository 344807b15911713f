#pragma once
// A private X server for the window tests: Xvfb on a display it picks itself, with Mesa's
// software renderer forced, so the pictures do not depend on the machine's graphics card.
#include <string>
#include <sys/types.h>

namespace render_test {

class XvfbDisplay {
public:
    // Starts Xvfb and points DISPLAY at it; `problem` says why when it could not.
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& problem() const { return problem_; }
    // Whether the Xvfb program is installed at all (tests skip only when it is not).
    static bool installed();

private:
    pid_t pid_ = -1;
    std::string problem_;
};

} // namespace render_test
