#pragma once
// Where a run keeps its files and finds the game's data.
#include <filesystem>

namespace runner {

// $XDG_DATA_HOME/hunt, else ~/.local/share/hunt; throws RunError when neither can be told.
std::filesystem::path defaultDataDir();
// $HUNT_GAME_DATA, else the nearest data/ folder holding scenes.json above the executable, else
// ./data.
std::filesystem::path defaultGameData();

} // namespace runner
