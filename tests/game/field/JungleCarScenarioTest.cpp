// The repository's scenario for the vehicle hunt (level 0, then Next to level 1, each steered
// gate by gate), played by the runner as `hunt` would.
#include "tests/support/ResetLevelChoices.h"
#include "tests/support/ScenarioPlay.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PlayedScenario;
using testing_support::TestWorld;

// Each run of hunt is a fresh process, whose mountain level starts at 0; the scenario's Next
// raises it, so each run here starts it over.
PlayedScenario play(const std::filesystem::path& dir) {
    testing_support::resetLevelChoices();
    PlayedScenario played =
        testing_support::playScenario("data/scenarios/junglecar_level1.json", dir);
    testing_support::resetLevelChoices();
    return played;
}

TEST(JungleCarScenario, LevelsZeroAndOneAreDrivenToTheirCompletionPanelsTheSameWayEachTime) {
    TestWorld first, second; // for their fresh directories
    PlayedScenario a = play(first.dataDir());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_FALSE(a.traced({{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(a.traced({{"kind", "expect"},
                          {"what", "field GameMaster1.PanelName"},
                          {"actual", "LevelCompletPanel"}}));
    EXPECT_TRUE(a.traced({{"kind", "prefs"}, {"key", "ML1"}, {"value", 1}}));
    EXPECT_TRUE(a.traced({{"kind", "prefs"}, {"key", "ML2"}, {"value", 1}}));

    PlayedScenario b = play(second.dataDir());
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.trace, b.trace) << "same scenario, seed and step: the same trace";
}

} // namespace
