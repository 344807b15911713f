/*
 * Reads a whole file into a string and gives it to parseJson() with the path as label, so that
 * syntax errors name the file too.
 */
#include "engine/scene/JsonFile.h"

#include "engine/scene/SceneError.h"

#include <fstream>
#include <sstream>

namespace engine {

std::string readTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw SceneError(file.string(), "", "", "does not exist");
    // Checked separately because on POSIX systems opening a directory for reading can succeed, and
    // only the read fails.
    if (std::filesystem::is_directory(file, ec))
        throw SceneError(file.string(), "", "", "is a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string(), "", "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SceneError(file.string(), "", "", "cannot be read");
    return text.str();
}

Json readJsonFile(const std::filesystem::path& file) {
    return parseJson(readTextFile(file), file.string());
}

} // namespace engine
