// The analytics file: rows land in one queryable table, a kill keeps every committed frame,
// and a file that is not ours is set aside.
#include "sdk/core/AnalyticsSink.h"
#include "sdk/core/Reporting.h"

#include "engine/core/Log.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

struct Row {
    std::int64_t frame;
    std::string service, name, params;
};

// Reads through a connection of its own, so it sees only what has reached the file. A file that
// can't be opened, or that has no such table, gives an empty list: a failed prepare leaves `st`
// null, which skips the loop and which sqlite3_finalize accepts. The three text columns must not
// be NULL, because each pointer goes straight into a std::string.
std::vector<Row> rowsOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<Row> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT frame, service, name, params FROM events ORDER BY id", -1,
                           &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0),
                            reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                            reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                            reinterpret_cast<const char*>(sqlite3_column_text(st, 3))});
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close_v2(db);
    return rows;
}

TEST(AnalyticsSink, EventsAndAdHappeningsBecomeRowsWithTheirFrameAndParameters) {
    TestWorld t;
    auto file = t.dataDir() / "analytics.sqlite";
    ASSERT_TRUE(t->system<sdk::AnalyticsSink>().open(file));
    auto& reporter = t->system<sdk::Reporter>();
    // Two frames pass first, so the rows must carry frame 2 and a frame number stuck at zero would
    // show.
    t.step(2);
    reporter.event("firebase", "ad_impression", {{"ad_platform", "Admob"}, {"value", 1.5}});
    reporter.ad("max", "Rewarded", "loaded", "unit-1");
    reporter.toast("not a row", false);
    t.step();
    t->system<sdk::AnalyticsSink>().flush();

    auto rows = rowsOf(file);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].frame, 2);
    EXPECT_EQ(rows[0].service, "firebase");
    EXPECT_EQ(rows[0].name, "ad_impression");
    EXPECT_EQ(rows[0].params, R"({"ad_platform":"Admob","value":1.5})"); // in reported order
    EXPECT_EQ(rows[1].service, "max");
    EXPECT_EQ(rows[1].name, "loaded");
    // For an ad happening the third argument becomes the row's name, while the format and the unit
    // move into the parameters.
    EXPECT_EQ(rows[1].params, R"({"format":"Rewarded","unit":"unit-1"})");
}

TEST(AnalyticsSink, AKillKeepsEveryFrameThatEnded) {
    TempDir dir;
    auto file = dir / "analytics.sqlite";
    // The fork comes before any world exists, so no open database is carried across it; parent and
    // child share only the path.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::World world;
        auto& sink = world.system<sdk::AnalyticsSink>();
        // _exit skips destructors, so the child can't remove the TempDir that the parent still has
        // to read.
        if (!sink.open(file)) _exit(3);
        auto& reporter = world.system<sdk::Reporter>();
        for (int frame = 0; frame < 5; ++frame) {
            for (int i = 0; i < 100; ++i)
                reporter.event("firebase", std::string("e").append(std::to_string(frame)),
                               {{"i", i}});
            world.step(1.0 / 60);
        }
        sink.flush();
        // Reported after the last step, so its frame never ends and it must be missing from the 5
        // * 100 = 500 rows expected below.
        reporter.event("firebase", "never committed", sdk::Params::object());
        // SIGKILL can't be handled, so no destructor gets a chance to write the pending event.
        // Exit code 4 would mean that the signal did not end the child.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    auto rows = rowsOf(file);
    ASSERT_EQ(rows.size(), 500u);
    EXPECT_EQ(rows.front().name, "e0");
    EXPECT_EQ(rows.back().name, "e4");
}

// An events file of many rows, whose table's pages past the first are then overwritten.
void makeDamagedEvents(const std::filesystem::path& file) {
    {
        // The inner block destroys the world, and the sink with it, before the file is measured
        // and overwritten.
        engine::World world;
        auto& sink = world.system<sdk::AnalyticsSink>();
        ASSERT_TRUE(sink.open(file));
        for (int i = 0; i < 2000; ++i)
            world.system<sdk::Reporter>().event("firebase", "filler", {{"i", i}});
        world.step(1.0 / 60);
    }
    // The overwrite covers bytes 8192 to 16383, so a file above 16384 bytes is damaged in place
    // and not extended. The SQLite header at its start stays intact, unlike in the foreign case.
    ASSERT_GT(std::filesystem::file_size(file), 4u * 4096);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(2 * 4096);
    // The pattern is the same on every run: 0, 138, 25 and so on, each value below 251.
    for (int i = 0; i < 2 * 4096; ++i)
        bytes.put(char(i * 7919 % 251));
}

TEST(AnalyticsSink, AForeignOrDamagedFileIsSetAsideAndAFreshOneMade) {
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"foreign", [](const std::filesystem::path& f) { std::ofstream(f) << "not events"; }},
        {"damaged", makeDamagedEvents},
    };
    for (auto [name, make] : cases) {
        SCOPED_TRACE(name);
        TestWorld t;
        auto file = t.dataDir() / "analytics.sqlite";
        make(file);
        std::vector<std::string> errors;
        int sink = engine::log::addSink([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        ASSERT_TRUE(t->system<sdk::AnalyticsSink>().open(file));
        t->system<sdk::Reporter>().event("events", "Placements", sdk::Params::object());
        t.step();
        t->system<sdk::AnalyticsSink>().flush();
        engine::log::removeSink(sink);
        // Only the new event is there: none of the 2000 filler rows of the damaged case come over
        // into the fresh file.
        EXPECT_EQ(rowsOf(file).size(), 1u);
        int aside = 0;
        for (auto& entry : std::filesystem::directory_iterator(t.dataDir()))
            aside += entry.path().filename().string().starts_with("analytics.sqlite.damaged-");
        EXPECT_EQ(aside, 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("set aside as analytics.sqlite.damaged-"), std::string::npos)
            << errors[0];
    }
}

} // namespace
