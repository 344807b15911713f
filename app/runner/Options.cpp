/*
 * Reads the runner's arguments from left to right into an Options value, stopping with a RunError
 * at the first one it cannot accept. Values are checked as they are read, so a returned Options
 * holds only numbers in range and paths that are not empty. A repeated option overwrites the
 * earlier value, and options that were not given keep their defaults or stay unset.
 */
#include "app/runner/Options.h"

#include "app/runner/RunError.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace runner {
namespace {

// Both bounds are allowed, and the number must fill the whole text, so "5s" is refused.
double parseSeconds(const std::string& option, const std::string& text, double least, double most) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan". The finite check is needed for the latter: NaN
    // compares false with both bounds and would pass the range test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < least || value > most) {
        // A stream prints short bounds such as 0.0001, where std::to_string would give 0.000100.
        std::ostringstream range;
        range << least << " to " << most;
        throw RunError(option + " expects seconds from " + range.str() + ", got '" + text + "'");
    }
    return value;
}

// A path option: an empty one would silently mean the current directory.
std::filesystem::path parsePath(const std::string& option, const std::string& text) {
    if (text.empty()) throw RunError(option + " needs a path, got ''");
    return text;
}

} // namespace

const char* usage() {
    return "usage: hunt [--headless] [--scene NAME|INDEX] [--seconds S] [--script FILE]\n"
           "            [--trace FILE|-] [--world FILE] [--data-dir DIR] [--game-data DIR]\n"
           "            [--seed N] [--dt SECONDS] [--verbose]\n"
           "       hunt --list-scenes [--game-data DIR]\n"
           "       hunt --version\n"
           "Options are described in docs/running.md.\n";
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--seconds -5" reads -5 as the value,
        // which the range check then refuses.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw RunError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--seconds") {
            o.seconds = parseSeconds(a, value(), 0, kMostSeconds);
        } else if (a == "--script") {
            o.script = parsePath(a, value());
        } else if (a == "--trace") {
            o.trace = value();
        } else if (a == "--world") {
            o.world = parsePath(a, value());
        } else if (a == "--data-dir") {
            o.dataDir = parsePath(a, value());
        } else if (a == "--game-data") {
            o.gameData = parsePath(a, value());
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--seed") {
            const std::string& text = value();
            std::uint64_t seed = 0;
            // Parsing into an unsigned type refuses a minus sign, and a number beyond 64 bits
            // reports an error instead of wrapping.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size())
                throw RunError("--seed expects a whole number, 0 or more, got '" + text + "'");
            o.seed = seed;
        } else if (a == "--dt") {
            o.dt = parseSeconds(a, value(), kLeastStep, 1);
        } else {
            // Stray words without dashes end here too, since there are no positional arguments.
            throw RunError("unknown option '" + a + "'");
        }
    }
    // Trace stays text rather than a path because "-" has its own meaning, so its empty check is
    // made here.
    if (o.trace && o.trace->empty()) throw RunError("--trace needs a file name, or - ");
    return o;
}

} // namespace runner
