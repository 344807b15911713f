// Every hunting ground's own hunt as shipped: its scenario plays level 1 to a cleared wave and
// opens level 2 of its list; the Desert's goes there from the menu and through the shop.
#include "tests/support/ScenarioPlay.h"

#include <gtest/gtest.h>

namespace progress_test {
namespace {

TEST(GroundScenarios, EachGroundsLevelOneIsWonAndOpensItsLevelTwo) {
    struct Case {
        const char* scenario;
        const char* scene;
        const char* key;
    };
    for (Case c :
         {Case{"desert_level1.json", "Desert", "L2"}, Case{"jungle_level1.json", "Jungle", "JL2"},
          Case{"ancient_level1.json", "Ancient", "AL2"},
          Case{"modernday_level1.json", "ModernDay", "MMLD2"},
          Case{"modernnight_level1.json", "ModernNight", "MMLN2"}}) {
        SCOPED_TRACE(c.scenario);
        testing_support::TestWorld fresh; // for its directory
        auto played = testing_support::playScenario(std::string("data/scenarios/") + c.scenario,
                                                    fresh.dataDir());
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_FALSE(played.traced({{"kind", "expect"}, {"ok", false}}));
        EXPECT_TRUE(played.traced({{"kind", "scene"}, {"name", c.scene}}));
        EXPECT_TRUE(played.traced({{"kind", "prefs"}, {"key", c.key}, {"value", 1}}));
    }
}

} // namespace
} // namespace progress_test
