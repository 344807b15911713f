#include "engine/scene/JsonFile.h"

#include "engine/scene/SceneError.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {
struct TooDeep {};
} // namespace

Json parseJson(std::string_view text, const std::string& label) {
    auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        throw SceneError(label, "", "", "nested deeper than " + std::to_string(kMaxJsonDepth));
    } catch (const Json::exception& e) {
        // A syntax error, or a number too large for any type (out_of_range.406); the message
        // without its tag: "parse error at line 3, column 2: ...".
        std::string what = e.what();
        auto tagEnd = what.find("] ");
        throw SceneError(label, "", "",
                         "not valid JSON: " +
                             (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
    }
}

std::string readTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw SceneError(file.string(), "", "", "does not exist");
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
