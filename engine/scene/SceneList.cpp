/*
 * Reads scenes.json into a list of scenes whose position in the array is their build index, then
 * looks them up by name or index. A fault in any entry throws, so no partial list is returned.
 */
#include "engine/scene/SceneList.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneError.h"

namespace engine {

SceneList SceneList::read(const std::filesystem::path& dataRoot) {
    std::filesystem::path file = dataRoot / "scenes.json";
    Json doc = readJsonFile(file);
    // The size test refuses any member beside "scenes".
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc.size() != 1)
        throw SceneError(file.string(), "", "scenes",
                         "expected {\"scenes\": [names in build order]}");
    SceneList list;
    for (const Json& name : doc["scenes"]) {
        // Each earlier name was either added or threw, so the count so far is this name's index.
        std::string where = "scenes[" + std::to_string(list.entries_.size()) + "]";
        if (!name.is_string() || name.get<std::string>().empty())
            throw SceneError(file.string(), "", where, "expected a scene name");
        const std::string& text = name.get_ref<const std::string&>();
        // The name becomes a file name: it may not climb out of the scenes folder.
        if (text.find_first_of("/\\") != std::string::npos || text.front() == '.')
            throw SceneError(file.string(), "", where, "'" + text + "' is not a usable file name");
        // A repeated name would be unreachable, as find() stops at the first match.
        if (list.find(text)) throw SceneError(file.string(), "", where, "'" + text + "' twice");
        list.entries_.push_back(
            {int(list.entries_.size()), text, dataRoot / "scenes" / (text + ".json")});
    }
    return list;
}

const SceneEntry* SceneList::find(std::string_view name) const {
    for (const SceneEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// An index outside the list gives null; otherwise the pointer leads into this list and mustn't
// outlive it.
const SceneEntry* SceneList::at(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= int(entries_.size())) return nullptr;
    return &entries_[buildIndex];
}

} // namespace engine
