/*
 * Tests a JSON reader that parses a text in bounded slices, so that a large document can be spread
 * over many calls. One helper drives the reader to its end and hands back the document, which is
 * compared with what the JSON library's own parser makes of the same text. The other parses in one
 * go and returns the problem text of the error thrown, which is matched against a table of
 * malformed inputs.
 */
#include "engine/scene/JsonReader.h"
#include "engine/scene/SceneError.h"

#include <gtest/gtest.h>

using engine::Json;
using engine::JsonReader;

namespace {

// Reads the text in slices of `slice` bytes; the fraction read must never go back.
Json readInSlices(const std::string& text, std::size_t slice, int* calls = nullptr) {
    // The reader is driven until read() returns true, and only then is the document taken. The
    // count starts at 1 because the call that finishes never enters the loop body.
    JsonReader reader(text, "<doc>");
    double before = 0;
    int n = 1;
    while (!reader.read(slice)) {
        EXPECT_GE(reader.fraction(), before);
        before = reader.fraction();
        ++n;
    }
    EXPECT_DOUBLE_EQ(reader.fraction(), 1.0);
    if (calls) *calls = n;
    return reader.take();
}

std::string problemOf(const std::string& text) {
    try {
        engine::parseJson(text, "<doc>");
    } catch (const engine::SceneError& e) {
        EXPECT_EQ(e.file(), "<doc>");
        return e.problem();
    }
    // This text lacks the "not valid JSON: " prefix, so input that is wrongly accepted fails the
    // caller's first check.
    return "no error";
}

} // namespace

TEST(JsonReader, AnyCutBetweenSlicesGivesTheDocumentTheLibraryReads) {
    // The numbers sit on both sides of the signed and unsigned 64-bit limits, where the kind of
    // number changes, and 1e-400 is too small for a double. The other texts cover escapes,
    // surrogate pairs, raw UTF-8, outer whitespace and the deepest nesting.
    const std::string docs[] = {
        R"({"objects": [{"name": "A", "children": [{"name": "B", "active": false}], "tag": null},
           {"name": "\"quoted\" \\ \/ \b\f\n\r\t", "layer": 3}], "empty": {}, "none": []})",
        R"([0, -0, 7, -12, 1.5, -2.25e3, 1E+2, 6.02e-23, 1e-400, 9223372036854775807,
            -9223372036854775808, 18446744073709551615, 18446744073709551616, -9223372036854775809])",
        R"(["caf\u00e9", "\ud83e\udd8c deer", "ünïcödé ✓ 🦌", "\u0041\u00DF", true, false, null])",
        "  \n\t\"alone\"\r\n ",
        std::string(64, '[') + std::string(64, ']'), // as deep as allowed
    };
    for (const std::string& text : docs) {
        Json expected = Json::parse(text);
        // One byte per slice puts a cut inside escapes, numbers and multi-byte characters; 3 and 7
        // shift the cuts, and the full size allows a read without any.
        for (std::size_t slice : {std::size_t(1), std::size_t(3), std::size_t(7), text.size()}) {
            Json got = readInSlices(text, slice);
            EXPECT_EQ(got, expected) << "slice " << slice << " of " << text;
            // Same kinds of number too: the fields read unsigned and signed integers apart.
            EXPECT_EQ(got.dump(), expected.dump());
        }
    }
}

TEST(JsonReader, ASliceReadsAboutItsBudgetSoALargeFileTakesManyCalls) {
    std::string text = "[";
    for (int i = 0; i < 2000; ++i)
        text += std::string(i ? "," : "") + R"({"name": "Tree)" + std::to_string(i) + R"("})";
    text += "]";
    int calls = 0;
    Json doc = readInSlices(text, 4096, &calls);
    EXPECT_EQ(doc.size(), 2000u);
    // The text is 40891 bytes long, so the division gives 9 and between 9 and 11 calls pass. The
    // slack allows for the partial last slice and for slices that do not end exactly on their
    // budget.
    int least = int(text.size() / 4096);
    EXPECT_GE(calls, least);
    EXPECT_LE(calls, least + 2);
}

TEST(JsonReader, FaultsNameWhatIsWrongAndWhere) {
    // Lines and columns count from 1, and a missing token is reported just past the text: "[1, 2"
    // has five characters and fails at column 6. In "[01]" the 0 is a complete number, so the
    // fault is the 1 at column 3. The NUL offset counts from 0, and that text gives its length of
    // 18 because a plain literal would stop at the NUL.
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "parse error at line 1, column 1: expected a value, got the end of the text"},
        {"{\"a\": 1,\n  \"b\": 2,\n}", "parse error at line 3, column 1: expected a key in quotes"},
        {"[1, 2", "parse error at line 1, column 6: expected ',' or ']'"},
        {"{\"a\" 1}", "parse error at line 1, column 6: expected ':' after the key"},
        {"[1] 2", "parse error at line 1, column 5: expected the end of the text"},
        {"[01]", "parse error at line 1, column 3: expected ',' or ']'"},
        {"[1.]", "expected a digit, got ']'"},
        {"[-]", "expected a digit"},
        {"[tru]", "expected a value, got 't'"},
        {"['x']", "expected a value, got '''"},
        {"\"open", "parse error at line 1, column 1: a string that never ends"},
        {"\"tab\there\"", "a control character inside a string must be escaped"},
        {"\"\\x\"", "an unknown escape"},
        {"\"\\u12g4\"", "needs four hex digits"},
        {"\"\\udc00\"", "a low surrogate without a high one"},
        {"\"\\ud83e x\"", "a high surrogate without a low one"},
        {"\"\xC3\x28\"", "ill-formed UTF-8"},
        {"\"\xED\xA0\x80\"", "ill-formed UTF-8"}, // an encoded surrogate
        {"\"\xC0\xAF\"", "ill-formed UTF-8"},     // an overlong form
        {"[\xFF]", "expected a value, got the byte 0xFF"},
        {"{\"k\": 1, \"k\": 2}", "the key \"k\" appears twice in one object at line 1, column 10"},
        {"[1e400]", "number overflow at line 1, column 2: '1e400'"},
        {std::string(65, '['), "nested deeper than 64 at line 1, column 65"},
        {std::string("{} \0 {\"hidden\": 1}", 18), "a NUL byte at offset 3"},
    };
    for (const Case& c : cases) {
        std::string problem = problemOf(c.text);
        EXPECT_EQ(problem.rfind("not valid JSON: ", 0), 0u) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
    }
}
