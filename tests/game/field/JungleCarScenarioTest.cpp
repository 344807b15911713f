// The repository's scenario for the vehicle hunt, played by the runner as `hunt` would.
#include "tests/support/ScenarioPlay.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PlayedScenario;
using testing_support::TestWorld;

PlayedScenario play(const std::filesystem::path& dir) {
    return testing_support::playScenario("data/scenarios/junglecar_level1.json", dir);
}

TEST(JungleCarScenario, LevelOneIsDrivenToItsCompletionPanelTheSameWayEachTime) {
    // Each play writes into its own directory, so nothing saved by the first can alter the second,
    // which the trace comparison below depends on.
    TestWorld first, second; // for their fresh directories
    PlayedScenario a = play(first.dataDir());
    ASSERT_EQ(a.status, 0) << a.err;
    // The absence of failed expectations alone would also hold for an empty trace, so the status
    // and the positive matches are needed beside it.
    EXPECT_FALSE(a.traced({{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(a.traced({{"kind", "expect"},
                          {"what", "field GameMaster1.PanelName"},
                          {"actual", "LevelCompletPanel"}}));
    // The key number is the level plus one, so ML1 is what a win at level 0 writes.
    EXPECT_TRUE(a.traced({{"kind", "prefs"}, {"key", "ML1"}, {"value", 1}}));

    PlayedScenario b = play(second.dataDir());
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.trace, b.trace) << "same scenario, seed and step: the same trace";
}

} // namespace
