/*
 * Drives one store file from several sides at once: processes that open it together, a second
 * SQLite connection that reads it or holds its write lock, and the store's own background flushes.
 * Checks that need another process or another user run in a forked child, which answers through
 * its exit status because an expectation failing there would not reach the parent's test result.
 * Stored values are read back through a separate connection or a newly opened store, so a value
 * held only in memory cannot pass for a written one.
 */
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::ErrorLog;
using prefs_test::SqliteConnection;
using prefs_test::TempDir;

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int inChild(const std::function<int()>& body) {
    pid_t child = fork();
    // The body has returned by then, so its own locals are already destroyed. _exit then ends the
    // child without running the exit handlers or flushing the output buffers inherited from the
    // test runner.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status lies between 0 and 255, so -1 keeps a child killed by a signal apart from
    // every code a body can return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a second connection reads for `key` in the file; -1 while it is not there.
int onDisk(const fs::path& file, const char* key) {
    SqliteConnection reader(file);
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(reader.handle(), "SELECT value FROM prefs WHERE name = ?1", -1,
                           &statement, nullptr) == SQLITE_OK) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the key has
        // to outlive the statement.
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        // A failed prepare and a missing row both leave -1, which lets callers poll before the
        // value has arrived.
        if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

TEST(PreferenceStoreConcurrency, ProcessesCreatingOneStoreAtOnceAllSucceed) {
    constexpr int kProcesses = 6;
    // A shared mapping stays the same memory after fork. An ordinary variable would be copied, and
    // the children would spin forever on their own false.
    auto* go = static_cast<std::atomic<bool>*>(mmap(nullptr, sizeof(std::atomic<bool>),
                                                    PROT_READ | PROT_WRITE,
                                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(go), MAP_FAILED);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        // The last round's children have all been waited for, so none still reads the flag. Left
        // true, it would let the first child run ahead of the others.
        new (go) std::atomic<bool>(false);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            pid_t child = fork();
            if (child == 0) {
                while (!go->load())
                    ;
                std::string error;
                auto store = PreferenceStore::open(file, &error);
                if (!store || !error.empty()) _exit(1);
                store->setInt(std::string("p").append(std::to_string(i)), i + 1);
                // No destructor runs here, so only the explicit flush can bring the key to the
                // file. Exit code 1 means the opening failed, 2 the flush.
                _exit(store->flush() ? 0 : 2);
            }
            children.push_back(child);
        }
        go->store(true);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        // A file with this in its name would mean that one process took another's half-made store
        // for a damaged one.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos)
                << entry.path();
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store);
        // Each child wrote a key of its own, p0 = 1 up to p5 = 6, so a lost write shows which
        // process it came from.
        for (int i = 0; i < kProcesses; ++i)
            EXPECT_EQ(store->getInt(std::string("p").append(std::to_string(i))), i + 1)
                << "nothing written is lost";
    }
    munmap(go, sizeof(std::atomic<bool>));
}

struct UnwritableCase {
    const char* name;
    const char* readOnly; // the suffix of the file made read-only
};

TEST(PreferenceStoreConcurrency, AStoreThatCannotBeWrittenIsRefusedAtOpening) {
    const UnwritableCase cases[] = {{"store", ""}, {"log", "-wal"}, {"index", "-shm"}};
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        PreferenceStore::open(file)->setInt("Level", 4);
        const std::string unwritable = file.native() + c.readOnly;
        // A clean close leaves no -wal or -shm behind, so this write creates the one that chmod
        // then acts on. The store itself just gets its own bytes back.
        prefs_test::writeFile(unwritable, prefs_test::readFile(unwritable));
        chmod(dir.path().c_str(), 0777);
        chmod(file.c_str(), 0666);
        // Has to come last: in the "store" case this is the same file that was just given 0666.
        chmod(unwritable.c_str(), 0444);
        // Root writes anything, so the child gives that up first.
        int status = inChild([&] {
            // Exit codes: 10 root could not be given up, 1 the store opened after all, 2 the error
            // does not name the file, 3 not exactly one line was logged.
            if (geteuid() == 0 && setuid(65534) != 0) return 10;
            ErrorLog log;
            std::string error;
            auto store = PreferenceStore::open(file, &error);
            if (store) return 1;
            if (error.find(unwritable) == std::string::npos) return 2;
            return log.lines.size() == 1 ? 0 : 3;
        });
        EXPECT_EQ(status, 0);
    }
}

TEST(PreferenceStoreConcurrency, ADirectoryThatTakesNoNewFilesIsNamedWithItsReason) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    PreferenceStore::open(file)->setInt("Level", 4); // closed cleanly: no -wal or -shm left
    chmod(file.c_str(), 0666);
    chmod(dir.path().c_str(), 0555);
    int status = inChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0) return 10;
        std::string error;
        if (PreferenceStore::open(file, &error)) return 1;
        // The text stops before the closing bracket, so more detail may follow the system's
        // reason.
        const std::string named =
            "the directory '" + dir.path().string() + "' takes no new files (Permission denied";
        return error.find(named) == std::string::npos ? 2 : 0;
    });
    // Entries can be deleted only from a writable directory, so the permission returns before the
    // temporary directory goes out of scope.
    chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(status, 0);
}

TEST(PreferenceStoreConcurrency, BackgroundFlushesLandWithoutWaitingAndReadsSeeWritesAtOnce) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    auto store = PreferenceStore::open(file);
    std::vector<std::size_t> flushes;
    store->setFlushObserver([&](std::size_t keys) { flushes.push_back(keys); });
    for (int frame = 1; frame <= 300; ++frame) {
        store->setInt("coins", frame);
        if (frame % 3 == 0) store->setString("level", std::to_string(frame));
        store->flushInBackground();
        ASSERT_EQ(store->getInt("coins"), frame);
    }
    store->flushInBackground(); // nothing changed: nothing handed over
    // One flush for each frame, and none for the extra call. Frame 3 also changed "level", so its
    // entry, flushes[2], counts two keys.
    EXPECT_EQ(flushes.size(), 300u);
    EXPECT_EQ(flushes[2], 2u);
    // On disk one commit later, with no flush() to wait for it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Nothing here signals that the write is done, so the file is polled. The deadline turns a
    // lost write into a failure instead of a hang.
    while (onDisk(file, "coins") != 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(onDisk(file, "coins"), 300);
    store.reset();
    EXPECT_EQ(PreferenceStore::open(file)->getString("level"), "300");
}

// The next frames learn of the failure, also when each of them changes a key again (the wallet
// does every frame).
TEST(PreferenceStoreConcurrency, AFailedBackgroundFlushIsLoggedOnceAndWrittenByTheNextFlush) {
    for (bool changingEveryFrame : {false, true}) {
        SCOPED_TRACE(changingEveryFrame ? "a change every frame" : "quiet frames");
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        auto store = PreferenceStore::open(file);
        SqliteConnection other(file);
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK); // holds the write lock
        ErrorLog log;
        store->setInt("Unlocked", 2);
        store->flushInBackground();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The failure happens in the background, so frames go on until its line appears in the
        // log.
        for (int frame = 0; log.lines.empty() && std::chrono::steady_clock::now() < deadline;
             ++frame) {
            if (changingEveryFrame) store->setInt("Coins", frame);
            store->flushInBackground();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
        // The lock is still held, so a direct flush fails too, but it belongs to the same run of
        // failures and adds no second line.
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(log.lines.size(), 1u);
        ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
        // "Unlocked" was set once, before the first failure, so finding 2 on disk shows that the
        // store kept the change through all the failed flushes.
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(onDisk(file, "Unlocked"), 2);
    }
}

} // namespace
