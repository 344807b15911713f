/*
 * Checks what a store leaves on disk within one process: which keys a flush writes, what survives
 * closing or a failed flush, and how opening answers a place it cannot use. Fixture tests work on
 * a path in their own temporary directory and often open it twice, so that the second store has to
 * read the file. A second SQLite connection alters rows behind the store's back or holds the write
 * lock. The location test does without the fixture, whose open() expects success.
 */
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::ErrorLog;
using prefs_test::readFile;
using prefs_test::SqliteConnection;
using prefs_test::TempDir;

class PreferenceStoreFile : public ::testing::Test {
protected:
    std::unique_ptr<PreferenceStore> open() {
        std::string error;
        auto store = PreferenceStore::open(file, &error);
        // An ASSERT cannot be used in a function that returns a value, so after a failure here the
        // caller still receives the null pointer.
        EXPECT_TRUE(store) << error;
        EXPECT_EQ(error, "");
        return store;
    }
    // With a write-ahead log a commit can land in the -wal and leave the main file untouched, so
    // both are compared together.
    std::string fileBytes() const { return readFile(file) + readFile(file.native() + "-wal"); }

    TempDir dir;
    // Initialised from dir, so it must be declared after it. A test may point it elsewhere before
    // calling open().
    fs::path file = dir / "prefs.sqlite";
};

TEST_F(PreferenceStoreFile, ClosingWritesWhatWasNotFlushed) {
    // The temporary store is destroyed at the end of this statement without a flush(), so only
    // closing can have written the value.
    open()->setString("SoundOn", "False");
    EXPECT_EQ(open()->getString("SoundOn"), "False");
}

TEST_F(PreferenceStoreFile, FlushWritesOnlyTheChangedKeys) {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 1);
    ASSERT_TRUE(store->flush());
    // Changed behind the store's back: a flush that rewrote every key would undo this.
    ASSERT_EQ(SqliteConnection(file).exec("UPDATE prefs SET value = 99 WHERE name = 'a'"),
              SQLITE_OK);

    std::vector<std::size_t> flushes;
    store->setFlushObserver([&](std::size_t keys) { flushes.push_back(keys); });
    store->setInt("b", 2);
    ASSERT_TRUE(store->flush());
    store.reset();

    // Checked after the store is gone, so it also shows that closing with nothing pending reported
    // no further flush.
    EXPECT_EQ(flushes, std::vector<std::size_t>{1});
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("a"), 99);
    EXPECT_EQ(reopened->getInt("b"), 2);
}

TEST_F(PreferenceStoreFile, FlushWithNothingChangedLeavesTheFileAlone) {
    auto store = open();
    store->setInt("HightScore", 10);
    ASSERT_TRUE(store->flush());
    store->setInt("HightScore", 10); // same value: not a change
    // The file now differs from memory, so a flush that wrote anything would show in the bytes.
    ASSERT_EQ(SqliteConnection(file).exec("UPDATE prefs SET value = 99"), SQLITE_OK);
    const std::string before = fileBytes();
    int flushes = 0;
    store->setFlushObserver([&](std::size_t) { ++flushes; });

    EXPECT_TRUE(store->flush());
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(flushes, 0);

    store->setInt("HightScore", 11);
    ASSERT_TRUE(store->flush());
    EXPECT_NE(fileBytes(), before); // the comparison does see a real write
}

TEST_F(PreferenceStoreFile, TheLogStaysSmallOverACommitAFrame) {
    auto store = open();
    std::uintmax_t largest = 0;
    for (int frame = 1; frame <= 1200; ++frame) {
        store->setInt("HightScore", frame);
        ASSERT_TRUE(store->flush());
        // Measured after every commit, because the final size alone would hide a peak in between.
        largest = std::max(largest, fs::file_size(file.native() + "-wal"));
    }
    // The limit is 307200 bytes, or 256 for each of the 1200 commits. That is less than the
    // smallest SQLite page, so a log that only ever grew would exceed it.
    EXPECT_LT(largest, 300u * 1024) << "the -wal grew to " << largest << " bytes";
    store.reset();
    EXPECT_EQ(open()->getInt("HightScore"), 1200);
}

TEST_F(PreferenceStoreFile, FailedFlushKeepsTheChangesForTheNextOne) {
    auto store = open();
    store->setInt("DinoKilled", 3);
    SqliteConnection other(file);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK); // holds the write lock
    {
        ErrorLog log;
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->flush());
        ASSERT_EQ(log.lines.size(), 1u); // once per run of failures, not once per frame
        EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
    }
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    // The failed flushes have not touched the value in memory, and the next flush succeeds without
    // the key being set again.
    EXPECT_EQ(store->getInt("DinoKilled"), 3);
    EXPECT_TRUE(store->flush());
    store.reset();
    EXPECT_EQ(open()->getInt("DinoKilled"), 3);
}

TEST_F(PreferenceStoreFile, CreatesAMissingDataDirectory) {
    // Two levels are missing, so creating just the last directory would not be enough.
    file = dir / "data" / "deeper" / "prefs.sqlite";
    open()->setInt("day", 2);
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_EQ(open()->getInt("day"), 2);
}

struct UnusableLocation {
    const char* name;
    // Makes the place unusable and returns the store's path there.
    std::function<fs::path(const TempDir&)> make;
};

const UnusableLocation kUnusableLocations[] = {
    {"directory path runs through a regular file",
     [](const TempDir& dir) {
         // A regular file cannot hold entries, so the parent directory can be neither entered nor
         // created.
         prefs_test::writeFile(dir / "plain", "x");
         return dir / "plain" / "prefs.sqlite";
     }},
    {"store path is a directory",
     [](const TempDir& dir) {
         fs::create_directory(dir / "prefs.sqlite");
         return dir / "prefs.sqlite";
     }},
    {"read-only directory",
     [](const TempDir& dir) {
         fs::create_directory(dir / "locked");
         // Without the write bit the directory can still be listed and entered, but no store file
         // can be created in it.
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "locked" / "prefs.sqlite";
     }},
};

TEST(PreferenceStoreLocation, UnusablePlaceIsAClearErrorNamingThePath) {
    for (const UnusableLocation& location : kUnusableLocations) {
        SCOPED_TRACE(location.name);
        // Permissions do not stop root, so that case only means something for other users.
        if (geteuid() == 0 && std::string(location.name) == "read-only directory") continue;
        TempDir dir;
        fs::path file = location.make(dir);
        ErrorLog log;
        std::string error;

        auto store = PreferenceStore::open(file, &error);

        EXPECT_FALSE(store);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // The log holds exactly one line, the same text that the caller received.
        EXPECT_EQ(log.lines, std::vector<std::string>{error});
        // Nothing was taken for damage and moved.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos);
    }
}

} // namespace
