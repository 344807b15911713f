#pragma once
// Where a run keeps its files and finds the game's data.
#include <filesystem>

namespace runner {

// A fresh directory under the system's temp directory, removed with everything in it when it
// goes: the data directory of a scenario run, so that a scenario never touches a saved game.
class ScratchDirectory {
public:
    ScratchDirectory(); // throws RunError when none can be made
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// $XDG_DATA_HOME/hunt, else ~/.local/share/hunt; throws RunError when neither can be told.
std::filesystem::path defaultDataDir();
// $HUNT_GAME_DATA, else an installed game's PREFIX/share/hunt beside PREFIX/bin/hunt, else the
// nearest data/ folder holding scenes.json above the executable, else ./data.
std::filesystem::path defaultGameData();

} // namespace runner
