#pragma once
// A JSON reader that can stop and resume anywhere between two tokens, so a large data file is
// parsed a slice of bytes per frame without ever holding the frame up. It accepts exactly the
// JSON of RFC 8259 (UTF-8 checked, no comments) and refuses what the data files must never hold:
// a key given twice in one object, nesting deeper than kMaxJsonDepth, a NUL byte, a number beyond
// any type. Faults are SceneErrors naming the label (the file) and the line and column.
#include "engine/core/FieldType.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Deeper nesting than any data file needs; it keeps hostile input from exhausting the stack.
inline constexpr int kMaxJsonDepth = 64;

class JsonReader {
public:
    JsonReader(std::string text, std::string label);

    // Reads on until about `bytes` more of the text are consumed (a token is never cut) or the
    // document ends; true once it has ended. Throws SceneError on a fault.
    bool read(std::size_t bytes);
    bool done() const { return state_ == State::Done; }
    // The share of the text read so far, 0..1.
    double fraction() const;
    // The document, once done().
    Json take() { return std::move(root_); }

private:
    enum class State { Value, FirstKeyOrEnd, Key, Colon, CommaOrEnd, FirstValueOrEnd, Done };
    struct Open {
        Json value; // an object or an array being filled
        std::string key;
    };
    void skipSpace();
    void readValue();
    void place(Json value);
    void close();
    void readKey();
    std::string readString();
    Json readNumber();
    void expectWord(std::string_view word, Json value);
    // "not valid JSON: <what> at line L, column C[: <detail>]"
    [[noreturn]] void fail(std::size_t at, const std::string& what,
                           const std::string& detail = "") const;
    std::string shown(std::size_t at) const;

    std::string text_, label_;
    std::size_t pos_ = 0;
    State state_ = State::Value;
    std::vector<Open> open_;
    Json root_;
};

Json parseJson(std::string_view text, const std::string& label);

} // namespace engine
