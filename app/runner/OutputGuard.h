#pragma once
// Files a run writes (the trace, a screenshot) are truncated when opened, so they must never
// land on what the game reads or saves: the game data, the data directory, or a file the store,
// its journals, the analytics database or the lock may create there, existing yet or not.
#include <filesystem>
#include <string>
#include <vector>

namespace runner {

class OutputGuard {
public:
    OutputGuard(std::filesystem::path dataDir, std::filesystem::path gameData,
                std::vector<std::filesystem::path> inputs);

    // Throws RunError (exit status 2) naming `option`, the path and what it would destroy.
    void refuse(const std::string& option, const std::filesystem::path& output) const;

    // Whether a file of this name is one the store, the analytics database or the lock may make.
    static bool isSavedFileName(const std::string& name);

private:
    std::filesystem::path dataDir_, gameData_;
    std::vector<std::filesystem::path> inputs_;
};

// The path the file system would write to: symlinks (the last one too, dangling or not) and
// ".." resolved, as far as the path exists.
std::filesystem::path realTarget(const std::filesystem::path& path);

} // namespace runner
