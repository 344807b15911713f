#pragma once
// The options only the window has, taken out of the command line before the runner reads the
// rest: --screenshot FILE (draw one frame into a PNG) and --size WxH (of the window or picture).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowArgs {
    std::optional<std::filesystem::path> screenshot;
    int width = 1280;
    int height = 720;
    bool headless = false; // the rest asks for no window: --headless, --list-scenes, --version
    bool help = false;
    std::vector<std::string> rest; // for the runner
};

// Throws runner::RunError (exit status 2) for a missing or bad value.
WindowArgs splitWindowArgs(const std::vector<std::string>& args);
const char* windowUsage();

} // namespace app
