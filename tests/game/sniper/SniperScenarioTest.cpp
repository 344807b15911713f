// The repository's scenarios for the sniper scene, played by the runner as `hunt` would.
#include "tests/support/ScenarioPlay.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PlayedScenario;
using testing_support::TestWorld;

PlayedScenario play(const std::filesystem::path& dir, const char* scenario = "sniper_level0.json") {
    return testing_support::playScenario(std::string("data/scenarios/") + scenario, dir,
                                         {"--scene", "6"});
}

TEST(SniperScenario, LevelZeroIsPlayedToItsCompletionPanelTheSameWayEachTime) {
    TestWorld first, second; // for their fresh directories
    PlayedScenario a = play(first.dataDir());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_FALSE(a.traced({{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(a.traced({{"kind", "event"}, {"name", "Sniper_Level_Complete_0"}}));
    EXPECT_TRUE(a.traced({{"kind", "prefs"}, {"key", "SniperLvlMax"}, {"value", 1}}));

    PlayedScenario b = play(second.dataDir());
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.trace, b.trace) << "same scenario, seed and step: the same trace";
}

// A stand-in for a newcomer playing by eye: it pans with drags, scopes in, and fires only while
// the crosshair reads an animal; it must clear level 0 within 2 minutes.
TEST(SniperScenario, APlayerScanningByEyeClearsLevelZeroWithinTwoMinutes) {
    TestWorld dir;
    PlayedScenario run = play(dir.dataDir(), "sniper_by_eye.json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.traced({{"kind", "expect"}, {"ok", false}}));
    std::istringstream lines(run.trace);
    double completedAt = -1;
    for (std::string line; std::getline(lines, line);) {
        engine::Json record = engine::Json::parse(line);
        if (record.value("name", "") == "Sniper_Level_Complete_0") completedAt = record["rt"];
    }
    ASSERT_GT(completedAt, 0) << "the level was completed";
    EXPECT_LT(completedAt, 120);
}

} // namespace
