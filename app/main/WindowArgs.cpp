/*
 * Separates the window's options from the runner's in one pass over the arguments. Window options
 * are consumed with their values, while everything else moves to the rest in its original order,
 * unchecked, for the runner to judge.
 */
#include "app/main/WindowArgs.h"

#include "app/runner/RunError.h"

#include <charconv>

namespace app {

namespace {
constexpr int kLargest = 16384; // pixels a side

// The number must fill the whole text: for "1280x720x2" the height part is "720x2", parsing stops
// at the second x and the size is refused. An empty part, as in "x720", fails too.
int dimension(const std::string& text, const std::string& whole) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 16 || v > kLargest)
        throw runner::RunError("--size expects WIDTHxHEIGHT, each 16 to " +
                               std::to_string(kLargest) + ", got '" + whole + "'");
    return v;
}
} // namespace

const char* windowUsage() {
    return "       hunt [runner options] [--size WxH]           play in a window\n"
           "       hunt --screenshot FILE.png [--scene NAME] [--seconds S] [--script FILE]\n"
           "            [--size WxH]   play S seconds (default 1) and write the last frame\n";
}

WindowArgs splitWindowArgs(const std::vector<std::string>& args) {
    WindowArgs w;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not read it again as an option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw runner::RunError(a + " needs a value");
            return args[++i];
        };
        if (a == "--screenshot") {
            const std::string& file = value();
            if (file.empty()) throw runner::RunError("--screenshot needs a file name");
            w.screenshot = file;
        } else if (a == "--size") {
            const std::string& size = value();
            std::size_t x = size.find('x');
            if (x == std::string::npos)
                throw runner::RunError("--size expects WIDTHxHEIGHT, got '" + size + "'");
            w.width = dimension(size.substr(0, x), size);
            w.height = dimension(size.substr(x + 1), size);
        } else {
            // These flags are only noted here; they still go to the rest, because the runner acts
            // on them.
            if (a == "--headless" || a == "--list-scenes" || a == "--version") w.headless = true;
            if (a == "--help" || a == "-h") w.help = true;
            w.rest.push_back(a);
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (w.screenshot && w.headless)
        throw runner::RunError("--screenshot draws with the window: it cannot go with --headless "
                               "or --list-scenes");
    return w;
}

} // namespace app
