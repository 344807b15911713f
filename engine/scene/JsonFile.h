#pragma once
// Reading the JSON data files: a file that is missing, unreadable, not a regular file, larger
// than its kind may be, not JSON or nested beyond reason is a SceneError that names the file
// (and the line and column of a syntax error).
#include "engine/scene/JsonReader.h"

#include <cstddef>
#include <filesystem>

namespace engine {

// The largest a file may be: world settings, scenarios, the scene list and model descriptions
// are a few KB today; scenes and templates a few hundred KB.
inline constexpr std::size_t kMostSettingsBytes = std::size_t(4) << 20;
inline constexpr std::size_t kMostSceneBytes = std::size_t(16) << 20;

// A device, a FIFO or a socket is refused at once, without waiting for it to be written.
std::string readTextFile(const std::filesystem::path& file,
                         std::size_t mostBytes = kMostSettingsBytes);
Json readJsonFile(const std::filesystem::path& file, std::size_t mostBytes = kMostSettingsBytes);

} // namespace engine
