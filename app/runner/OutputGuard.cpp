/*
 * Refuses an output path that would overwrite an input, the saved game or the game data. Paths are
 * compared after links are resolved, the protected ones once at construction and the output on
 * each call.
 */
#include "app/runner/OutputGuard.h"

#include "app/runner/RunError.h"
#include "engine/prefs/DataDirectoryLock.h"

namespace runner {

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40; // as many as the kernel follows

// Compares whole path components: from /data, /data/a gives "a" and is inside, while /data2/a
// gives "../data2/a" and is not. The directory itself gives "." and counts as inside.
bool within(const fs::path& path, const fs::path& dir) {
    fs::path rel = path.lexically_relative(dir);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

fs::path realTarget(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    // Links are followed by hand because weakly_canonical leaves a link to a missing file
    // unresolved, though writing through it would create that file. The limit also ends a cycle of
    // links.
    for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(p, ec)); ++i) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    fs::path real = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : real;
}

OutputGuard::OutputGuard(fs::path dataDir, fs::path gameData, std::vector<fs::path> inputs)
    : dataDir_(realTarget(dataDir)), gameData_(realTarget(gameData)) {
    for (const fs::path& input : inputs)
        inputs_.push_back(realTarget(input));
}

// Prefixes also cover SQLite's companion files, such as prefs.sqlite-wal.
bool OutputGuard::isSavedFileName(const std::string& name) {
    return name.starts_with("prefs.sqlite") || name.starts_with("analytics.sqlite") ||
           name == engine::DataDirectoryLock::kFileName;
}

void OutputGuard::refuse(const std::string& option, const fs::path& output) const {
    const fs::path real = realTarget(output);
    const std::string head = option + " " + output.string();
    const std::string tail = ": writing there could destroy it; write it elsewhere";
    for (const fs::path& input : inputs_)
        if (real == input) throw RunError(head + " is the input file " + input.string() + tail);
    if (within(real, dataDir_))
        throw RunError(head + " is inside the data directory " + dataDir_.string() +
                       ", which holds the saved game" + tail);
    if (within(real, gameData_))
        throw RunError(head + " is inside the game data " + gameData_.string() + tail);
    // Both names count: the one given and the one a link leads to.
    for (const fs::path& name : {output.filename(), real.filename()})
        if (isSavedFileName(name.string()))
            throw RunError(head + " names a file of a saved game (" + name.string() + ")" + tail);
}

} // namespace runner
