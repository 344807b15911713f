/*
 * Checks what typed reads return for each kind of stored value, and what the store's observers are
 * told. One table of write sequences and expected reads serves two tests: the first reads back
 * from the same in-memory store, the second flushes to a file and reads through a newly opened
 * store, so both must obey the same rules. The observer test then follows one sequence of writes
 * and flushes.
 */
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using engine::PreferenceStore;
using engine::PreferenceValue;

// The two integer reads differ only in the default: 0 and 7 together mean the default was used,
// while equal numbers mean a stored integer was found.
struct ReadCase {
    const char* name;
    std::function<void(PreferenceStore&)> writes;
    std::int32_t intRead;      // getInt("key")
    std::int32_t intReadWith7; // getInt("key", 7)
    std::string stringRead;    // getString("key")
    bool present;              // hasKey("key")
};

// Reads never convert between kinds: the string "12" still gives the integer default, and an
// integer reads as an empty string. The last write decides the kind, and keys are case-sensitive.
// The NUL case passes its length of 6 (a, NUL, b, space and two bytes for é), since a plain
// literal would end at the NUL.
const ReadCase kReadCases[] = {
    {"absent", [](PreferenceStore&) {}, 0, 7, "", false},
    {"integer", [](PreferenceStore& s) { s.setInt("key", 5); }, 5, 5, "", true},
    {"zero integer", [](PreferenceStore& s) { s.setInt("key", 0); }, 0, 0, "", true},
    {"lowest integer", [](PreferenceStore& s) { s.setInt("key", INT32_MIN); }, INT32_MIN, INT32_MIN,
     "", true},
    {"highest integer", [](PreferenceStore& s) { s.setInt("key", INT32_MAX); }, INT32_MAX,
     INT32_MAX, "", true},
    {"string", [](PreferenceStore& s) { s.setString("key", "five"); }, 0, 7, "five", true},
    {"digits as string", [](PreferenceStore& s) { s.setString("key", "12"); }, 0, 7, "12", true},
    {"empty string", [](PreferenceStore& s) { s.setString("key", ""); }, 0, 7, "", true},
    {"string then integer",
     [](PreferenceStore& s) {
         s.setString("key", "x");
         s.setInt("key", 3);
     },
     3, 3, "", true},
    {"integer then string",
     [](PreferenceStore& s) {
         s.setInt("key", 3);
         s.setString("key", "x");
     },
     0, 7, "x", true},
    {"other case only", [](PreferenceStore& s) { s.setInt("Key", 1); }, 0, 7, "", false},
    {"string with NUL and UTF-8",
     [](PreferenceStore& s) { s.setString("key", std::string("a\0b \xC3\xA9", 6)); }, 0, 7,
     std::string("a\0b \xC3\xA9", 6), true},
};

void expectReads(const PreferenceStore& store, const ReadCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.getInt("key"), c.intRead);
    EXPECT_EQ(store.getInt("key", 7), c.intReadWith7);
    EXPECT_EQ(store.getString("key"), c.stringRead);
    EXPECT_EQ(store.hasKey("key"), c.present);
}

TEST(PreferenceStoreRead, FollowsTheReadRulesAtOnce) {
    for (const ReadCase& c : kReadCases) {
        auto store = PreferenceStore::inMemory();
        c.writes(*store);
        expectReads(*store, c);
    }
}

TEST(PreferenceStoreRead, KeepsValuesAndKindsAcrossReopening) {
    prefs_test::TempDir dir;
    for (const ReadCase& c : kReadCases) {
        // Every case writes the same key, so each gets its own file to keep an earlier case from
        // leaking in.
        auto file = dir / (std::string(c.name) + ".sqlite");
        {
            auto store = PreferenceStore::open(file);
            ASSERT_TRUE(store);
            c.writes(*store);
            ASSERT_TRUE(store->flush());
        }
        // The first store is already closed by the end of the block above, so these values can
        // come only from the file.
        auto reopened = PreferenceStore::open(file);
        ASSERT_TRUE(reopened);
        expectReads(*reopened, c);
    }
}

TEST(PreferenceStoreObservers, SeeEveryWriteAndEachFlushThatWroteSomething) {
    auto store = PreferenceStore::inMemory();
    std::vector<std::pair<std::string, PreferenceValue>> writes;
    std::vector<std::size_t> flushes;
    store->setWriteObserver([&](std::string_view key, const PreferenceValue& value) {
        writes.emplace_back(key, value);
    });
    store->setFlushObserver([&](std::size_t keys) { flushes.push_back(keys); });

    store->setInt("a", 1);
    store->setString("b", "x");
    store->setInt("a", 2);
    store->flush();
    store->setInt("a", 2); // the same value again: reported, but nothing to flush
    store->flush();
    store->setString("a", "y");
    store->flush();

    using W = std::pair<std::string, PreferenceValue>;
    EXPECT_EQ(writes, (std::vector<W>{{"a", 1}, {"b", "x"}, {"a", 2}, {"a", 2}, {"a", "y"}}));
    // The first flush covers "a" and "b"; "a" was written twice but counts once, giving 2. The
    // second flush has nothing to write and stays silent, and the third writes "a" alone, giving
    // 1.
    EXPECT_EQ(flushes, (std::vector<std::size_t>{2, 1}));
}

} // namespace
