#pragma once
// Reading the JSON data files: a file that is missing, unreadable, not JSON or nested beyond
// reason is a SceneError that names the file (and the line and column of a syntax error).
#include "engine/scene/JsonReader.h"

#include <filesystem>

namespace engine {

std::string readTextFile(const std::filesystem::path& file);
Json readJsonFile(const std::filesystem::path& file);

} // namespace engine
