/*
 * Plays one scenario three times and compares hashes of the whole trace text: equal for equal
 * seeds, different for another seed.
 */
#include "tests/app/RunnerTest.h"

#include <functional>

namespace {
const char* kScenario = R"({"steps": [
  {"repeat": 5, "steps": [{"call": {"component": "Gadget", "method": "Roll"}}, {"wait": 0.3}]},
  {"call": {"component": "Counter", "method": "Tick"}},
  {"press": "Canvas/CountButton"},
  {"call": {"component": "Gadget", "method": "Save", "arg": 11}},
  {"press": "Canvas/PlayButton"},
  {"wait_until": {"scene": "Field"}},
  {"expect": {"count": {"component": "Counter", "equals": 3}}}
]})";
} // namespace

TEST_F(RunnerTest, TheSameScenarioSeedAndStepGiveTheSameTrace) {
    std::string s = script(kScenario);
    auto run = [&](const char* seed, const char* dataDir) {
        // Each run gets a data directory of its own, so none starts with the score an earlier one
        // saved.
        auto o = hunt(
            {"--headless", "--script", s, "--seed", seed, "--data-dir", (dir_ / dataDir).string()});
        EXPECT_EQ(o.status, 0) << o.err;
        // One log line for each of the five rolls, which carry the random numbers into the trace.
        EXPECT_EQ(o.ofKind("log").size(), 5u);
        EXPECT_TRUE(o.has({{"kind", "scene"}, {"name", "Field"}}));
        return std::hash<std::string>()(o.traceText);
    };
    std::size_t first = run("5", "a");
    EXPECT_EQ(run("5", "b"), first);
    EXPECT_NE(run("6", "c"), first) << "the seed reaches the game's random numbers";
}
