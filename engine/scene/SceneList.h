#pragma once
// The scene list, data/scenes.json: the scenes by build index, each read from
// scenes/<name>.json beside the list.
//   {"scenes": ["Splash", "MainMenu", "Inventory", ...]}
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneEntry {
    int buildIndex = 0;
    std::string name;
    std::filesystem::path file;
};

class SceneList {
public:
    // Throws SceneError when the list is missing or malformed.
    static SceneList read(const std::filesystem::path& dataRoot);

    const std::vector<SceneEntry>& entries() const { return entries_; }
    const SceneEntry* find(std::string_view name) const;
    const SceneEntry* at(int buildIndex) const;

private:
    std::vector<SceneEntry> entries_;
};

} // namespace engine
