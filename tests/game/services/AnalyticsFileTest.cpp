// A sniper level played by the repository's scenario leaves its analytics events both in the
// trace and in the analytics file of the data directory.
#include "tests/support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using testing_support::TempDir;

// Returns the event names in the order of their ids. If the file cannot be opened or the query
// cannot be prepared, the list is empty, which the checks for the start and complete events then
// report.
std::vector<std::string> firebaseEvents(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> names;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM events WHERE service = 'firebase' ORDER BY id", -1,
                           &st, nullptr);
        // The statement stays null when preparing fails, so the loop is skipped. Finalizing a null
        // statement does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return names;
}

TEST(AnalyticsFile, ASniperLevelLeavesItsEventsInTheTraceAndTheFile) {
    TempDir dir;
    auto run =
        testing_support::playScenario("sniper_level0.json", dir, {"--headless", "--scene", "6"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> traced;
    // The same service filter as in the query is applied to the trace, so the two lists cover the
    // same events.
    for (const engine::Json& record : run.trace)
        if (record["kind"] == "event" && record["service"] == "firebase")
            traced.push_back(record["name"]);
    std::vector<std::string> kept = firebaseEvents(dir / "data" / "analytics.sqlite");
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Sniper_Level_Start_0"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Sniper_Level_Complete_0"), kept.end());
    // Comparing whole lists also catches a lost, repeated or reordered event, which the two
    // searches above would not notice.
    EXPECT_EQ(kept, traced);
}

} // namespace
