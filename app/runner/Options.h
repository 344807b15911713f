#pragma once
// The command line of `hunt` (README.md describes every option).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
    bool headless = false;
    bool listScenes = false;
    bool help = false;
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
