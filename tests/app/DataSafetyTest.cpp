// What keeps a player's progress and a tester's files safe: one game per data directory, saves
// that reach the disk by the end of the frame, signals that end a run cleanly, and a trace that
// never writes over an input.
#include "tests/app/RunnerTest.h"

#include "app/runner/FrameDriver.h"
#include "app/runner/Runner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/trace/JsonMatch.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A scenario that saves "Score" and then plays on for as long as anyone lets it.
std::string saveThenPlayOn(int score) {
    return R"({"steps": [{"wait": 0.05},
                         {"call": {"component": "Gadget", "method": "Save", "arg": )" +
           std::to_string(score) + R"(}}, {"wait": 1000000}]})";
}

// What another connection reads for "Score" in the store file; -1 while it is not there.
int scoreOnDisk(const fs::path& file) {
    sqlite3* db = nullptr;
    int score = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE name = 'Score'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            score = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return score;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits, a bounded time, until `ready` holds.
template <class Ready>
bool eventually(Ready ready) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class DataSafety : public RunnerTest {
protected:
    // Starts `hunt` on the fixtures in a child process; the test then signals or waits for it.
    pid_t start(const std::string& scenario, const fs::path& trace) {
        std::vector<std::string> args = {"--headless",   "--game-data",  fixtures().string(),
                                         "--data-dir",   data_.string(), "--trace",
                                         trace.string(), "--script",     script(scenario)};
        pid_t child = fork();
        if (child == 0) {
            std::ostringstream out, err;
            _exit(runner::runMain(args, out, err));
        }
        return child;
    }
    // The child has its lock, and with it its signal handlers.
    bool started(pid_t child) {
        return eventually(
            [&] { return readAll(data_ / "hunt.lock") == std::to_string(child) + "\n"; });
    }
    static int exitStatus(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    fs::path data_ = dir_ / "data";
    fs::path store_ = data_ / "prefs.sqlite";
};

TEST_F(DataSafety, ASecondGameOnOneDataDirectoryIsRefusedAndTheFirstKeepsItsCoins) {
    pid_t first = start(saveThenPlayOn(2000), dir_ / "first.jsonl");
    ASSERT_TRUE(started(first));
    ASSERT_TRUE(eventually([&] { return scoreOnDisk(store_) == 2000; }));

    auto second = hunt({"--headless", "--script", script(saveThenPlayOn(1))});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("'" + data_.string() + "'"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("pid " + std::to_string(first)), std::string::npos) << second.err;

    kill(first, SIGTERM);
    EXPECT_EQ(exitStatus(first), 128 + SIGTERM);
    EXPECT_EQ(engine::PreferenceStore::open(store_)->getInt("Score"), 2000);
    // Once the first has gone, the directory is free again.
    EXPECT_EQ(hunt({"--headless", "--seconds", "0.1"}).status, 0);
}

TEST_F(DataSafety, ALinkedLockFileIsRefusedAndSoIsAStoreSharedThroughALink) {
    std::ofstream(dir_ / "victim.txt") << "keep\n";
    fs::create_directories(data_);
    fs::create_symlink("../victim.txt", data_ / "hunt.lock");
    auto linked = hunt({"--headless", "--seconds", "0.1"});
    EXPECT_EQ(linked.status, 2);
    EXPECT_NE(linked.err.find("symbolic link"), std::string::npos) << linked.err;
    EXPECT_EQ(readAll(dir_ / "victim.txt"), "keep\n");
    fs::remove(data_ / "hunt.lock");

    pid_t first = start(saveThenPlayOn(3000), dir_ / "first.jsonl");
    ASSERT_TRUE(started(first));
    ASSERT_TRUE(eventually([&] { return scoreOnDisk(store_) == 3000; }));
    fs::create_directories(dir_ / "other");
    fs::create_symlink(store_, dir_ / "other/prefs.sqlite");
    auto second = hunt({"--headless", "--data-dir", (dir_ / "other").string(), "--script",
                        script(R"({"steps": [{"call": {"component": "Gadget", "method": "Save",
                                   "arg": 1}}, {"wait": 0.1}]})")});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("is in use by another game"), std::string::npos) << second.err;
    kill(first, SIGTERM);
    EXPECT_EQ(exitStatus(first), 128 + SIGTERM);
    EXPECT_EQ(engine::PreferenceStore::open(store_)->getInt("Score"), 3000);
}

TEST_F(DataSafety, TerminationAndInterruptionFinishTheFrameSaveAndCloseTheTrace) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove_all(data_);
        fs::path trace = dir_ / "signalled.jsonl";
        // The save happens before the first frame, so it is made before the signal is seen.
        pid_t child = start(R"({"steps": [
            {"call": {"component": "Gadget", "method": "Save", "arg": 6}},
            {"wait": 1000000}]})",
                            trace);
        ASSERT_TRUE(started(child));
        kill(child, signal);
        EXPECT_EQ(exitStatus(child), 128 + signal);
        EXPECT_EQ(engine::PreferenceStore::open(store_)->getInt("Score"), 6);
        std::istringstream lines(readAll(trace));
        std::string stopped;
        for (std::string line; std::getline(lines, line);) {
            engine::Json record = engine::Json::parse(line); // every line whole
            if (record["kind"] == "error") stopped = record["text"];
        }
        EXPECT_NE(stopped.find(signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT"),
                  std::string::npos)
            << stopped;
    }
}

TEST_F(DataSafety, AKeyChangedInAFrameIsOnDiskBeforeAKill) {
    pid_t child = start(saveThenPlayOn(9), dir_ / "killed.jsonl");
    ASSERT_TRUE(started(child));
    // Nothing ends the run, so only the end of the frame can have written the key.
    EXPECT_TRUE(eventually([&] { return scoreOnDisk(store_) == 9; }));
    kill(child, SIGKILL);
    EXPECT_EQ(exitStatus(child), -SIGKILL);
    EXPECT_EQ(engine::PreferenceStore::open(store_)->getInt("Score"), 9);
}

// Points the default data directory and the temp directory at places of the test's own.
class Environment {
public:
    Environment(const char* name, const fs::path& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(DataSafety, AScenarioWithoutADataDirectoryLeavesTheSavedGameAlone) {
    fs::create_directories(dir_ / "home" / "hunt");
    fs::create_directories(dir_ / "tmp");
    Environment home("XDG_DATA_HOME", dir_ / "home");
    Environment tmp("TMPDIR", dir_ / "tmp");
    {
        auto store = engine::PreferenceStore::open(dir_ / "home/hunt/prefs.sqlite");
        store->setInt("Score", 500);
    }
    const std::string saved = readAll(dir_ / "home/hunt/prefs.sqlite");
    std::ostringstream out, err;
    int status = runner::runMain(
        {"--headless", "--game-data", fixtures().string(), "--script",
         script(R"({"steps": [{"call": {"component": "Gadget", "method": "Save", "arg": 1}},
                              {"expect": {"prefs": {"Score": 1}}}, {"wait": 0.1}]})")},
        out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(readAll(dir_ / "home/hunt/prefs.sqlite") == saved) << "the file is untouched";
    EXPECT_EQ(engine::PreferenceStore::open(dir_ / "home/hunt/prefs.sqlite")->getInt("Score"), 500);
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the run's own directory is removed";
}

TEST_F(DataSafety, TheTraceNeverWritesOverAnInputOrTheSavedGame) {
    // A copy of the game data, so that a failure cannot harm the fixtures.
    fs::copy(fixtures(), dir_ / "game", fs::copy_options::recursive);
    hunt({"--headless", "--seconds", "0.1"}); // makes the store, and exits cleanly: no -wal yet
    ASSERT_FALSE(fs::exists(data_ / "prefs.sqlite-wal"));
    const std::string world = script(R"({"network": false})");
    const std::string scenario = script(R"({"steps": [{"wait": 0.1}]})");
    fs::create_directory_symlink(data_, dir_ / "linked");
    fs::create_directory(dir_ / "elsewhere");
    fs::create_symlink(store_, dir_ / "elsewhere/trace.jsonl");
    const std::string storeBefore = readAll(store_);
    struct Case {
        fs::path trace;
        const char* says;
    };
    const Case cases[] = {
        {scenario, "is the input file"},
        {world, "is the input file"},
        {store_, "is inside the data directory"},
        {data_ / "prefs.sqlite-wal", "is inside the data directory"}, // not there yet
        {data_ / "earlier.jsonl", "is inside the data directory"},
        {dir_ / "linked/prefs.sqlite-shm", "is inside the data directory"},
        {dir_ / "elsewhere/../data/analytics.sqlite", "is inside the data directory"},
        {dir_ / "elsewhere/trace.jsonl", "is inside the data directory"}, // a link to the store
        {dir_ / "game/scenes/Start.json", "is inside the game data"},
        {dir_ / "game/new.jsonl", "is inside the game data"},
        {dir_ / "elsewhere/hunt.lock", "names a file of a saved game"},
        {dir_ / "elsewhere/prefs.sqlite-journal", "names a file of a saved game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace.string());
        std::error_code ec;
        const bool existed = fs::exists(c.trace, ec);
        const std::string before = existed ? readAll(c.trace) : "";
        auto o = hunt({"--headless", "--game-data", (dir_ / "game").string(), "--world", world,
                       "--script", scenario, "--trace", c.trace.string()});
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(fs::exists(c.trace, ec), existed);
        if (existed) {
            EXPECT_EQ(readAll(c.trace), before);
        }
    }
    EXPECT_EQ(readAll(store_), storeBefore);
    // A fresh data directory: the store's name is refused before the store exists.
    auto fresh = hunt({"--headless", "--seconds", "0.1", "--data-dir", (dir_ / "new").string(),
                       "--trace", (dir_ / "new/prefs.sqlite").string()});
    EXPECT_EQ(fresh.status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "new/prefs.sqlite"));
    // Beside the data directory is fine.
    EXPECT_EQ(hunt({"--headless", "--seconds", "0.1", "--trace", (dir_ / "beside.jsonl").string()})
                  .status,
              0);
}

// Stands in for the screenshot's driver: it only says which file it would write.
class PictureDriver : public runner::FrameDriver {
public:
    explicit PictureDriver(fs::path file) : file_(std::move(file)) {}
    void begin(engine::World&) override { begun = true; }
    double beginFrame() override { return 1.0 / 60; }
    bool endFrame() override { return true; }
    std::optional<fs::path> outputFile() const override { return file_; }
    bool begun = false;

private:
    fs::path file_;
};

TEST_F(DataSafety, AScreenshotIsNeverWrittenIntoTheDataDirectory) {
    PictureDriver driver(data_ / "prefs.sqlite");
    std::ostringstream out, err;
    int status = runner::runMain(
        {"--game-data", fixtures().string(), "--data-dir", data_.string(), "--seconds", "0.1"}, out,
        err, &driver);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find("--screenshot " + (data_ / "prefs.sqlite").string() +
                             " is inside the data directory"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(driver.begun);
}

TEST_F(DataSafety, ATraceThatCannotBeWrittenEndsTheRunWithOne) {
    auto full = hunt({"--headless", "--seconds", "0.5", "--trace", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write the trace to /dev/full"), std::string::npos) << full.err;

    // Standard output closed under the program.
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    int status = runner::runMain({"--headless", "--game-data", fixtures().string(), "--data-dir",
                                  data_.string(), "--seconds", "0.1", "--trace", "-"},
                                 out, err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find("cannot write the trace to -"), std::string::npos) << err.str();

    // Standard output a pipe that nobody reads any more, as in `hunt --trace - | head -1`.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        std::ostringstream ignored;
        _exit(runner::runMain({"--headless", "--game-data", fixtures().string(), "--data-dir",
                               data_.string(), "--seconds", "0.5", "--trace", "-"},
                              std::cout, ignored));
    }
    close(ends[1]);
    EXPECT_EQ(exitStatus(child), 1);
}

} // namespace
