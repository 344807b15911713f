#include "engine/scene/JsonFile.h"

#include "engine/scene/SceneError.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {
// The deepest nesting of arrays and objects in the text, brackets inside strings not counted.
// A plain scan: far cheaper than asking the parser to report every value.
int nesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
// A key given twice in one object: the parser would keep the last silently.
struct DuplicateKey {
    std::string key;
};

} // namespace

Json parseJson(std::string_view text, const std::string& label) {
    if (nesting(text) > kMaxJsonDepth)
        throw SceneError(label, "", "", "nested deeper than " + std::to_string(kMaxJsonDepth));
    // The parser would stop at a NUL byte and take what follows for nothing.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        throw SceneError(label, "", "",
                         "not valid JSON: a NUL byte at offset " + std::to_string(nul));
    std::vector<std::set<std::string>> keys; // of each object being read, innermost last
    auto checkKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == Json::parse_event_t::key &&
                   !keys.back().insert(parsed.get<std::string>()).second) {
            throw DuplicateKey{parsed.get<std::string>()};
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), checkKeys);
    } catch (const DuplicateKey& d) {
        throw SceneError(label, "", "",
                         "not valid JSON: the key \"" + d.key + "\" appears twice in one object");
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
