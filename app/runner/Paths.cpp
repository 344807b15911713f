/*
 * Picks directories from the environment first and falls back step by step, treating an empty
 * variable as unset. ScratchDirectory owns its folder from constructor to destructor, so whoever
 * holds the object decides how long the files last.
 */
#include "app/runner/Paths.h"

#include "app/runner/RunError.h"

#include <cstdlib>

namespace runner {

ScratchDirectory::ScratchDirectory() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? "/tmp" : base) / "hunt-run-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern must be a writable string and
    // is the path from here on.
    if (!mkdtemp(pattern.data()))
        throw RunError("cannot make a temporary data directory in " +
                       pattern.substr(0, pattern.size() - 7));
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "hunt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local/share/hunt";
    throw RunError("no data directory: neither XDG_DATA_HOME nor HOME is set; give --data-dir");
}

std::filesystem::path defaultGameData() {
    if (const char* dir = std::getenv("HUNT_GAME_DATA"); dir && *dir) return dir;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "data";
    // Installed (PREFIX/bin/hunt beside PREFIX/share/hunt), else in a checkout or its build.
    if (auto installed = exe.parent_path().parent_path() / "share/hunt";
        std::filesystem::exists(installed / "scenes.json", ec))
        return installed;
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "data/scenes.json", ec)) return dir / "data";
        // The parent of / is / itself, so without this the climb would never end. From
        // /src/build/hunt it tries /src/build/data, /src/data and /data.
        if (dir == dir.root_path()) break;
    }
    return "data";
}

} // namespace runner
