#pragma once
// Reading the JSON data files: a file that is missing, unreadable, not JSON or nested beyond
// reason is a SceneError that names the file (and the line and column of a syntax error).
#include "engine/core/FieldType.h"

#include <filesystem>
#include <string_view>

namespace engine {

// Deeper nesting than any data file needs; it keeps hostile input from exhausting the stack.
inline constexpr int kMaxJsonDepth = 64;

Json parseJson(std::string_view text, const std::string& label);
std::string readTextFile(const std::filesystem::path& file);
Json readJsonFile(const std::filesystem::path& file);

} // namespace engine
