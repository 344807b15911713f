/*
 * Damages a preference file in many ways and checks that opening it still yields a working, empty
 * store, with the old file kept beside it under another name. Each case makes its own file in a
 * fresh directory; one loop then opens it, compares the copy byte for byte and reopens the
 * replacement. Being told matters as much as recovering: the error text must name both the store
 * and the copy, and the log must hold that same text once.
 */
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::ErrorLog;
using prefs_test::readFile;
using prefs_test::SqliteConnection;
using prefs_test::TempDir;
using prefs_test::writeFile;

// Appends to the file name itself; joining with `/` would make the suffix a path component.
fs::path sideFile(const fs::path& file, const char* suffix) {
    return file.native() + suffix;
}

// A healthy store holding "a" and enough other keys to span several pages.
void makeStore(const fs::path& file) {
    // Nothing is flushed here: the helper relies on the store writing its values when it is
    // destroyed on return.
    auto store = PreferenceStore::open(file);
    store->setInt("a", 1);
    // At least 30,000 bytes of values, so cutting the file in half removes stored data and not
    // just slack.
    for (int i = 0; i < 300; ++i)
        store->setString("filler" + std::to_string(i), std::string(100, 'f'));
}

void makeStoreThenRun(const fs::path& file, const char* sql) {
    makeStore(file);
    // The connection is a temporary, closed at the end of this statement, before the test opens
    // the store.
    ASSERT_EQ(SqliteConnection(file).exec(sql), SQLITE_OK);
}

// A way to bring about one kind of damage; `make` gets the path of a file that does not exist yet.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const DamageCase kDamageCases[] = {
    {"garbage bytes",
     [](const fs::path& f) {
         std::string bytes;
         // A fixed formula, so each run gets the same bytes. They start with 0 and 138, which is
         // not how an SQLite file begins.
         for (int i = 0; i < 5000; ++i)
             bytes.push_back(char(i * 7919 % 251));
         writeFile(f, bytes);
     }},
    {"store cut inside its header",
     [](const fs::path& f) {
         makeStore(f);
         // SQLite's header is 100 bytes long, so half of it is missing.
         fs::resize_file(f, 50);
     }},
    {"store cut in half",
     [](const fs::path& f) {
         makeStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"database of another schema",
     [](const fs::path& f) {
         ASSERT_EQ(SqliteConnection(f).exec("CREATE TABLE scores(x); INSERT INTO scores VALUES(1)"),
                   SQLITE_OK);
     }},
    {"database of another schema with its log beside it",
     [](const fs::path& f) {
         SqliteConnection other(f);
         // Closing the last connection would normally fold the log into the database and delete
         // it; this setting leaves it on disk.
         sqlite3_db_config(other.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         // The order matters: the table is created before the switch to WAL and lands in the main
         // file, while the row added after it goes to the log.
         ASSERT_EQ(other.exec("CREATE TABLE scores(x); PRAGMA journal_mode=WAL;"
                              "INSERT INTO scores VALUES(1)"),
                   SQLITE_OK);
         ASSERT_TRUE(fs::exists(sideFile(f, "-wal")));
     }},
    {"store of a later version",
     [](const fs::path& f) { makeStoreThenRun(f, "PRAGMA user_version=2"); }},
    {"store without its table", [](const fs::path& f) { makeStoreThenRun(f, "DROP TABLE prefs"); }},
    {"value of a third kind",
     [](const fs::path& f) { makeStoreThenRun(f, "INSERT INTO prefs VALUES('r', 1.5)"); }},
    {"integer beyond 32 bits",
     [](const fs::path& f) {
         // The value is 2 to the power of 32; cut to 32 bits it would read as a plausible 0
         // instead of being noticed.
         makeStoreThenRun(f, "UPDATE prefs SET value = 4294967296 WHERE name = 'a'");
     }},
};

// The one "prefs.sqlite.damaged-..." file in the directory (side files aside).
std::vector<fs::path> setAsideCopies(const fs::path& dir) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // A copy's side files share its prefix and would otherwise be counted as further copies.
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            copies.push_back(entry.path());
    }
    return copies;
}

TEST(PreferenceStoreDamage, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    for (const DamageCase& damage : kDamageCases) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        damage.make(file);
        // Read before opening, because opening moves the file away and puts a new one in its
        // place.
        const std::string original = readFile(file);
        const bool hadLog = fs::exists(sideFile(file, "-wal"));
        const std::string originalLog = readFile(sideFile(file, "-wal"));
        ErrorLog log;
        std::string error;

        auto store = PreferenceStore::open(file, &error);

        // Damage yields a store and an error together, so callers cannot take a non-empty error
        // for a failed opening.
        ASSERT_TRUE(store) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(log.lines, std::vector<std::string>{error});
        // Holds even where a single row is bad and "a" itself is intact: nothing is carried over
        // from a damaged file.
        EXPECT_FALSE(store->hasKey("a"));

        // The copy is kept whole, as found, next to the store.
        auto copies = setAsideCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(error.find(copies[0].string()), std::string::npos) << error;
        EXPECT_EQ(readFile(copies[0]), original);
        if (hadLog) {
            // The log has to move along with its database, since the last row inserted is in the
            // log alone.
            EXPECT_EQ(readFile(sideFile(copies[0], "-wal")), originalLog);
        }

        // The fresh store works and is what the next run finds.
        store->setInt("a", 5);
        ASSERT_TRUE(store->flush());
        store.reset();
        auto reopened = PreferenceStore::open(file, &error);
        ASSERT_TRUE(reopened);
        // `error` still held the first opening's message, so a successful opening must clear it.
        EXPECT_EQ(error, "");
        EXPECT_EQ(reopened->getInt("a"), 5);
    }
}

TEST(PreferenceStoreDamage, EachDamageGetsItsOwnCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    writeFile(file, "first garbage");
    PreferenceStore::open(file).reset();
    // Overwrites the healthy store that the first opening left under the same name.
    writeFile(file, "second garbage");
    PreferenceStore::open(file).reset();

    std::vector<std::string> copies;
    for (const fs::path& copy : setAsideCopies(dir.path()))
        copies.push_back(readFile(copy));
    // Directory order is unspecified, so the contents are sorted before comparing.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"first garbage", "second garbage"}));
}

} // namespace
