#pragma once
// Writes RGBA pixels (top row first) as a PNG file.
#include <filesystem>
#include <string>
#include <vector>

namespace render {

// False, with the reason in `problem`, when the file cannot be written.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& problem);

} // namespace render
