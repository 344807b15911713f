// The repository's scenarios for the sniper scene, played by the runner as `hunt` would.
#include "app/runner/Runner.h"
#include "engine/trace/JsonMatch.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testing_support::TestWorld;

struct Played {
    int status;
    std::string err, trace;
};

Played play(const std::filesystem::path& dir, const char* scenario = "sniper_level0.json") {
    const auto source = TestWorld::sourceDir();
    std::ostringstream out, err;
    int status = runner::runMain({"--headless", "--scene", "6", "--script",
                                  (source / "data/scenarios" / scenario).string(), "--game-data",
                                  (source / "data").string(), "--data-dir", (dir / "data").string(),
                                  "--trace", (dir / "trace.jsonl").string()},
                                 out, err);
    std::ifstream in(dir / "trace.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    return {status, err.str(), text.str()};
}

bool traced(const std::string& trace, const engine::Json& pattern) {
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (engine::jsonMatches(engine::Json::parse(line), pattern)) return true;
    return false;
}

TEST(SniperScenario, LevelZeroIsPlayedToItsCompletionPanelTheSameWayEachTime) {
    TestWorld first, second; // for their fresh directories
    Played a = play(first.dataDir());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_FALSE(traced(a.trace, {{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(traced(a.trace, {{"kind", "event"}, {"name", "Sniper_Level_Complete_0"}}));
    EXPECT_TRUE(traced(a.trace, {{"kind", "prefs"}, {"key", "SniperLvlMax"}, {"value", 1}}));

    Played b = play(second.dataDir());
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.trace, b.trace) << "same scenario, seed and step: the same trace";
}

// A stand-in for a newcomer playing by eye: it pans with drags, scopes in, and fires only while
// the crosshair reads an animal; it must clear level 0 within 3 minutes.
TEST(SniperScenario, APlayerScanningByEyeClearsLevelZeroWithinThreeMinutes) {
    TestWorld dir;
    Played run = play(dir.dataDir(), "sniper_by_eye.json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(traced(run.trace, {{"kind", "expect"}, {"ok", false}}));
    std::istringstream lines(run.trace);
    double completedAt = -1;
    for (std::string line; std::getline(lines, line);) {
        engine::Json record = engine::Json::parse(line);
        if (record.value("name", "") == "Sniper_Level_Complete_0") completedAt = record["rt"];
    }
    ASSERT_GT(completedAt, 0) << "the level was completed";
    EXPECT_LT(completedAt, 180);
}

} // namespace
