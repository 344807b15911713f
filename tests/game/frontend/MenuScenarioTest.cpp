// The repository's menu play-through, played by the runner as `hunt` would: a sniper level from
// the list and back, the daily reward, the shop, a purchase and the way into a hunt; and an
// environment's video asked for offline.
#include "app/runner/Runner.h"
#include "engine/trace/JsonMatch.h"
#include "tests/game/ads/AdsWorld.h"
#include "tests/support/ScenarioRun.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testing_support::TestWorld;

// Each line of the trace is a JSON value of its own, so the lines are parsed one by one and the
// search stops at the first that matches. An empty trace gives false.
bool traced(const std::string& trace, const engine::Json& pattern) {
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (engine::jsonMatches(engine::Json::parse(line), pattern)) return true;
    return false;
}

TEST(MenuScenario, PlaysFromTheMenuThroughTheSniperSceneAndTheShopIntoAHunt) {
    TestWorld fresh; // for its directory
    const auto source = TestWorld::sourceDir();
    const auto dir = fresh.dataDir();
    std::ostringstream out, err;
    int status = runner::runMain(
        {"--headless", "--script", (source / "data/scenarios/menu_playthrough.json").string(),
         "--game-data", (source / "data").string(), "--data-dir", (dir / "data").string(),
         "--trace", (dir / "trace.jsonl").string()},
        out, err);
    std::ifstream in(dir / "trace.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    const std::string trace = text.str();
    // Asserted before the trace is searched, so that a run which failed shows its own error text
    // and not a row of missing trace lines.
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_FALSE(traced(trace, {{"kind", "expect"}, {"ok", false}}));
    for (const char* scene : {"MainMenu", "SniperPlay", "Inventory"})
        EXPECT_TRUE(traced(trace, {{"kind", "scene"}, {"name", scene}})) << scene;
    // "currentWeapon1" marks weapon 1 as owned, while "currentWeapon" holds the index of the
    // weapon taken into the hunt; here both happen to be 1.
    EXPECT_TRUE(traced(trace, {{"kind", "prefs"}, {"key", "currentWeapon1"}, {"value", 1}}));
    EXPECT_TRUE(traced(trace, {{"kind", "prefs"}, {"key", "currentWeapon"}, {"value", 1}}));
}

TEST(MenuScenario, AnEnvironmentsVideoThatNeverStartsLeavesTheNextInterstitialPayingCoins) {
    testing_support::resetAdLayer();
    testing_support::TempDir dir;
    testing_support::ScenarioRun run =
        testing_support::playScenario("watch_to_open_offline.json", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const engine::Json& r : run.trace)
        EXPECT_FALSE(r["kind"] == "expect" && r["ok"] == false) << r.dump();
    // A video on screen holds its environment's number under "mode". One that never starts must
    // leave no such entry, or the next ad to pay would open that environment and not give coins.
    EXPECT_FALSE(run.has({{"kind", "prefs"}, {"key", "mode"}})) << "nothing was written";
}

} // namespace
