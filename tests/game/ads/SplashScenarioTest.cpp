// The repository's start-up scenarios, played by the runner as `hunt` would: the policy
// accepted, a rewarded video watched for its 2000 coins; and the same start offline, with the
// connectivity popup and its toast.
#include "app/runner/Runner.h"
#include "engine/trace/JsonMatch.h"
#include "game/ads/FirebaseRemoteConfig.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

struct Played {
    int status;
    std::string err;
    std::vector<engine::Json> trace;
    bool has(const engine::Json& pattern) const {
        for (auto& r : trace)
            if (engine::jsonMatches(r, pattern)) return true;
        return false;
    }
};

Played play(const char* scenario) {
    // Each `hunt` is a process of its own: the ad layer's process-wide state starts afresh.
    game::FirebaseRemoteConfig::ResetSwitches();
    game::FirebaseManager::hasInitialized = false;
    game::AnalyticsManager::PlacementName.reset();
    TempDir dir;
    const auto source = TestWorld::sourceDir();
    std::ostringstream out, err;
    int status =
        runner::runMain({"--headless", "--script", (source / "data/scenarios" / scenario).string(),
                         "--game-data", (source / "data").string(), "--data-dir",
                         (dir / "data").string(), "--trace", (dir / "trace.jsonl").string()},
                        out, err);
    Played p{status, err.str(), {}};
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
        p.trace.push_back(engine::Json::parse(line));
    return p;
}

TEST(SplashScenario, AcceptingThePolicyLeadsToARewardedVideoThatPays) {
    Played p = play("splash_rewarded.json");
    Played again = play("splash_rewarded.json");
    EXPECT_EQ(p.trace, again.trace) << "the services' threads keep the run repeatable";
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_FALSE(p.has({{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(p.has({{"kind", "prefs"}, {"key", "HightScore"}, {"value", 2000}}));
    EXPECT_TRUE(p.has(
        {{"kind", "ad"}, {"network", "admob"}, {"format", "Rewarded"}, {"action", "reward"}}));
}

TEST(SplashScenario, OfflineTheSceneChangeShowsThePopupAndRetryToasts) {
    Played p = play("splash_offline.json");
    for (auto& r : p.trace)
        if (r["kind"] == "expect" && r["ok"] == false) ADD_FAILURE() << r.dump();
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_FALSE(p.has({{"kind", "expect"}, {"ok", false}}));
    EXPECT_TRUE(p.has({{"kind", "toast"}, {"text", "No Internet Connection!"}}));
}

} // namespace
