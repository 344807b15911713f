/*
 * Parses JSON text without recursion, so that the work can stop between tokens and go on in a
 * later call. read() is a state machine: state_ says what may come next, and open_ is the stack of
 * unclosed containers, each with the key whose value is awaited. Finished values go through
 * place() into the innermost container, or into root_. fail() turns a syntax error into a
 * SceneError with line and column, and parseJson() runs the whole text in one call.
 */
#include "engine/scene/JsonReader.h"

#include "engine/scene/SceneError.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// -1 marks a character that is no hex digit; 'c' gives 99 - 97 + 10 = 12.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// U+20AC takes three bytes: 0x20AC >> 12 is 2, giving 0xE2, and the six-bit groups 0x02 and 0x2C
// give 0x82 and 0xAC. Surrogates are not checked here, so the caller must have combined or refused
// them.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
// The length of the well-formed UTF-8 sequence at `s` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
std::size_t utf8Length(const unsigned char* s, std::size_t left) {
    auto within = [&](std::size_t i, unsigned char lo, unsigned char hi) {
        return i < left && s[i] >= lo && s[i] <= hi;
    };
    unsigned char c = s[0];
    if (c >= 0xC2 && c <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte's range rules out the bad forms: after 0xE0 a byte below 0xA0 would be
        // overlong, and after 0xED one above 0x9F would make a surrogate (0xED 0xA0 0x80 is
        // U+D800).
        unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return within(1, lo, hi) && within(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // 0xF0 0x8F 0xBF 0xBF would be an overlong U+FFFF, and 0xF4 0x90 0x80 0x80 would be
        // U+110000.
        unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return within(1, lo, hi) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}
} // namespace

JsonReader::JsonReader(std::string text, std::string label)
    : text_(std::move(text)), label_(std::move(label)) {
    // Whatever follows a NUL byte would be lost to any tool reading the file as a C string.
    if (auto nul = text_.find('\0'); nul != std::string::npos)
        throw SceneError(label_, "", "",
                         "not valid JSON: a NUL byte at offset " + std::to_string(nul));
}

double JsonReader::fraction() const {
    // An empty text counts as fully read, which also avoids 0 / 0.
    return text_.empty() ? 1.0 : double(pos_) / double(text_.size());
}

std::string JsonReader::shown(std::size_t at) const {
    if (at >= text_.size()) return "the end of the text";
    unsigned char c = text_[at];
    if (c >= 0x20 && c < 0x7F) return std::string("'") + char(c) + "'";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("the byte 0x") + digits[c >> 4] + digits[c & 0xF];
}

void JsonReader::fail(std::size_t at, const std::string& what, const std::string& detail) const {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i)
        if (text_[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    throw SceneError(label_, "", "",
                     "not valid JSON: " + what + " at line " + std::to_string(line) + ", column " +
                         std::to_string(at - lineStart + 1) +
                         (detail.empty() ? "" : ": " + detail));
}

void JsonReader::skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_]))
        ++pos_;
}

bool JsonReader::read(std::size_t bytes) {
    // With 100 bytes of text and pos_ at 40, a budget of 20 stops at 60; a budget of 80 exceeds
    // the 60 left, so stop is 100.
    const std::size_t stop =
        bytes >= text_.size() - pos_ ? text_.size() : pos_ + bytes; // never wraps
    while (state_ != State::Done) {
        skipSpace();
        // The budget is checked between tokens, so a long string may run past stop. At the end of
        // the text there is no pause: c is then '\0', which no state accepts, so an unfinished
        // document fails instead of returning false forever.
        if (pos_ >= stop && pos_ < text_.size()) return false;
        char c = pos_ < text_.size() ? text_[pos_] : '\0';
        switch (state_) {
        case State::Value:
            readValue();
            break;
        // Kept apart from Value so that "[]" is accepted but "[1,]" is not: after a comma the
        // state is Value, where ']' is refused.
        case State::FirstValueOrEnd:
            if (c == ']')
                close();
            else
                readValue();
            break;
        case State::FirstKeyOrEnd:
            if (c == '}')
                close();
            else
                readKey();
            break;
        case State::Key:
            readKey();
            break;
        case State::Colon:
            if (c != ':')
                fail(pos_, "parse error", "expected ':' after the key, got " + shown(pos_));
            ++pos_;
            state_ = State::Value;
            break;
        case State::CommaOrEnd: {
            bool inObject = open_.back().value.is_object();
            if (c == ',') {
                ++pos_;
                state_ = inObject ? State::Key : State::Value;
            } else if (c == (inObject ? '}' : ']')) {
                close();
            } else {
                fail(pos_, "parse error",
                     std::string("expected ',' or '") + (inObject ? '}' : ']') + "', got " +
                         shown(pos_));
            }
            break;
        }
        case State::Done:
            break;
        }
    }
    skipSpace();
    if (pos_ < text_.size())
        fail(pos_, "parse error", "expected the end of the text, got " + shown(pos_));
    return true;
}

void JsonReader::readValue() {
    char c = pos_ < text_.size() ? text_[pos_] : '\0';
    if (c == '{' || c == '[') {
        // open_ has one element per unclosed container, so its size is the current depth.
        if (open_.size() >= std::size_t(kMaxJsonDepth))
            fail(pos_, "nested deeper than " + std::to_string(kMaxJsonDepth));
        ++pos_;
        open_.push_back({c == '{' ? Json::object() : Json::array(), {}});
        state_ = c == '{' ? State::FirstKeyOrEnd : State::FirstValueOrEnd;
    } else if (c == '"') {
        place(readString());
    } else if (c == '-' || isDigit(c)) {
        place(readNumber());
    } else if (c == 't') {
        expectWord("true", true);
    } else if (c == 'f') {
        expectWord("false", false);
    } else if (c == 'n') {
        expectWord("null", nullptr);
    } else {
        fail(pos_, "parse error", "expected a value, got " + shown(pos_));
    }
}

// The character after the word is left to the next state, which refuses the X in "trueX".
void JsonReader::expectWord(std::string_view word, Json value) {
    if (text_.compare(pos_, word.size(), word) != 0)
        fail(pos_, "parse error", "expected a value, got " + shown(pos_));
    pos_ += word.size();
    place(std::move(value));
}

// Completed values, containers included, all arrive here, so this is where the state moves on. In
// an object, the value joins the key that readKey() left in the top element.
void JsonReader::place(Json value) {
    if (open_.empty()) {
        root_ = std::move(value);
        state_ = State::Done;
        return;
    }
    Open& top = open_.back();
    if (top.value.is_array())
        top.value.get_ref<Json::array_t&>().push_back(std::move(value));
    else
        top.value.get_ref<Json::object_t&>().emplace(std::move(top.key), std::move(value));
    state_ = State::CommaOrEnd;
}

// The container is popped before place() runs, so that it lands in its parent; with no parent left
// it becomes the root.
void JsonReader::close() {
    ++pos_;
    Json done = std::move(open_.back().value);
    open_.pop_back();
    place(std::move(done));
}

void JsonReader::readKey() {
    if (pos_ >= text_.size() || text_[pos_] != '"')
        fail(pos_, "parse error", "expected a key in quotes, got " + shown(pos_));
    // readString() moves pos_, so the start is kept to point a repeated key's error at its opening
    // quote.
    std::size_t at = pos_;
    std::string key = readString();
    Open& top = open_.back();
    // The key given twice: any reader would keep one of the two values silently.
    if (top.value.contains(key)) fail(at, "the key \"" + key + "\" appears twice in one object");
    top.key = std::move(key);
    state_ = State::Colon;
}

std::string JsonReader::readString() {
    // Kept because a string that never ends is reported where it began, not at the end of the
    // text.
    const std::size_t opening = pos_++;
    const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
    const std::size_t n = text_.size();
    std::string out;
    for (;;) {
        // Plain ASCII is copied as one run, up to a quote, a backslash, a control character or a
        // byte from 0x80 on, which are handled one at a time below.
        std::size_t run = pos_;
        while (pos_ < n && s[pos_] != '"' && s[pos_] != '\\' && s[pos_] >= 0x20 && s[pos_] < 0x80)
            ++pos_;
        out.append(text_, run, pos_ - run);
        if (pos_ >= n) fail(opening, "parse error", "a string that never ends");
        unsigned char c = s[pos_];
        if (c == '"') {
            ++pos_;
            return out;
        }
        if (c < 0x20)
            fail(pos_, "parse error", "a control character inside a string must be escaped");
        if (c >= 0x80) {
            std::size_t length = utf8Length(s + pos_, n - pos_);
            if (!length) fail(pos_, "parse error", "ill-formed UTF-8 in a string");
            out.append(text_, pos_, length);
            pos_ += length;
            continue;
        }
        // A backslash escape.
        char e = pos_ + 1 < n ? text_[pos_ + 1] : '\0';
        const char* simple = nullptr;
        switch (e) {
        case '"':
            simple = "\"";
            break;
        case '\\':
            simple = "\\";
            break;
        case '/':
            simple = "/";
            break;
        case 'b':
            simple = "\b";
            break;
        case 'f':
            simple = "\f";
            break;
        case 'n':
            simple = "\n";
            break;
        case 'r':
            simple = "\r";
            break;
        case 't':
            simple = "\t";
            break;
        case 'u':
            break;
        default:
            fail(pos_, "parse error", "an unknown escape in a string");
        }
        if (simple) {
            out += simple;
            pos_ += 2;
            continue;
        }
        // The argument is the offset of the first hex digit, so at - 2 puts the error on the
        // backslash.
        auto unit = [&](std::size_t at) -> long {
            long v = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                int h = at + i < n ? hexValue(text_[at + i]) : -1;
                if (h < 0) fail(at - 2, "parse error", "\\u needs four hex digits");
                v = v * 16 + h;
            }
            return v;
        };
        long cp = unit(pos_ + 2);
        pos_ += 6;
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            fail(pos_ - 6, "parse error", "a low surrogate without a high one");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (text_.compare(pos_, 2, "\\u") != 0)
                fail(pos_ - 6, "parse error", "a high surrogate without a low one");
            long low = unit(pos_ + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                fail(pos_ - 6, "parse error", "a high surrogate without a low one");
            // Each half carries ten bits: D83D followed by DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            pos_ += 6;
        }
        appendUtf8(out, std::uint32_t(cp));
    }
}

Json JsonReader::readNumber() {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    // Demands at least one digit, which refuses "-", "1." and "1e+".
    auto digits = [&] {
        if (pos_ >= n || !isDigit(text_[pos_]))
            fail(pos_, "parse error", "expected a digit, got " + shown(pos_));
        while (pos_ < n && isDigit(text_[pos_]))
            ++pos_;
    };
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    // A leading zero stands alone: from "012" only the 0 is taken, and the next state refuses the
    // 1.
    if (pos_ < n && text_[pos_] == '0')
        ++pos_;
    else
        digits();
    bool integral = true;
    if (pos_ < n && text_[pos_] == '.') {
        ++pos_;
        digits();
        integral = false;
    }
    if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        digits();
        integral = false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    // Whole numbers keep their exact value as the JSON library stores them: unsigned when not
    // negative, signed when negative; beyond 64 bits they become floating point.
    if (integral) {
        if (negative) {
            std::int64_t v;
            if (std::from_chars(first, last, v).ec == std::errc()) return Json(v);
        } else {
            // 18446744073709551615 still fits; one more is out of range and falls through to the
            // double below.
            std::uint64_t v;
            if (std::from_chars(first, last, v).ec == std::errc()) return Json(v);
        }
    }
    double v = 0;
    // from_chars leaves v unchanged when out of range, so strtod decides: 1e-999 becomes 0 and is
    // kept, 1e999 becomes infinite and fails below.
    if (std::from_chars(first, last, v).ec == std::errc::result_out_of_range)
        v = std::strtod(std::string(first, last).c_str(), nullptr); // zero or infinite
    if (!std::isfinite(v)) fail(start, "number overflow", "'" + std::string(first, last) + "'");
    return Json(v);
}

Json parseJson(std::string_view text, const std::string& label) {
    // The budget is the whole text, so read() cannot pause: it finishes or throws, and take() is
    // reached only with a complete root.
    JsonReader reader{std::string(text), label};
    reader.read(text.size());
    return reader.take();
}

} // namespace engine
