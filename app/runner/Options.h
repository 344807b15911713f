#pragma once
// The command line of `hunt` (docs/running.md describes every option).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The longest span of real time a run, a wait or a timeout may ask for (about four months).
inline constexpr double kMostSeconds = 1e7;
// The shortest headless step: below it the clocks would hardly move.
inline constexpr double kLeastStep = 1e-4;

struct Options {
    bool headless = false;
    bool listScenes = false;
    bool help = false;
    bool version = false;
    bool verbose = false; // every log line, the game's own too, whatever the ad layer's switch
    std::optional<std::string> scene; // a name or a build index
    std::optional<double> seconds;
    std::optional<std::filesystem::path> script, world, dataDir, gameData;
    std::optional<std::string> trace; // a file, or "-" for standard output
    std::optional<std::uint64_t> seed;
    double dt = 1.0 / 60.0;
};

// Throws RunError (exit status 2) for an unknown option or a bad value.
Options parseOptions(const std::vector<std::string>& args);
const char* usage();

} // namespace runner
