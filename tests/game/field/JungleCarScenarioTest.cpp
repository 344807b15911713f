// The repository's scenario for the vehicle hunt, played by the runner as `hunt` would.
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

Played play(const std::filesystem::path& dir) {
    const auto source = TestWorld::sourceDir();
    std::ostringstream out, err;
    int status = runner::runMain(
        {"--headless", "--script", (source / "data/scenarios/junglecar_level1.json").string(),
         "--game-data", (source / "data").string(), "--data-dir", (dir / "data").string(),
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

TEST(JungleCarScenario, LevelOneIsDrivenToItsCompletionPanelTheSameWayEachTime) {
    TestWorld first, second; // for their fresh directories
    Played a = play(first.dataDir());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_FALSE(traced(a.trace, {{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(traced(a.trace, {{"kind", "expect"},
                                 {"what", "field GameMaster1.PanelName"},
                                 {"actual", "LevelCompletPanel"}}));
    EXPECT_TRUE(traced(a.trace, {{"kind", "prefs"}, {"key", "ML1"}, {"value", 1}}));

    Played b = play(second.dataDir());
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.trace, b.trace) << "same scenario, seed and step: the same trace";
}

} // namespace
