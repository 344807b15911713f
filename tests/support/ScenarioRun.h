#pragma once
// Plays a repository scenario headless through the runner, as `hunt` would, in a directory of
// the caller's (its data directory is `dir`/data), and reads back its trace.
#include "app/runner/Runner.h"
#include "engine/trace/JsonMatch.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ScenarioRun {
    int status = -1;
    std::string err;
    std::vector<engine::Json> trace;

    bool has(const engine::Json& pattern) const {
        for (const engine::Json& r : trace)
            if (engine::jsonMatches(r, pattern)) return true;
        return false;
    }
};

// `args` come before the ones added here (script, game data, data directory, trace).
inline ScenarioRun playScenario(const std::string& scenario, const TempDir& dir,
                                std::vector<std::string> args = {"--headless"}) {
    const auto source = TestWorld::sourceDir();
    args.insert(args.end(), {"--script", (source / "data/scenarios" / scenario).string(),
                             "--game-data", (source / "data").string(), "--data-dir",
                             (dir / "data").string(), "--trace", (dir / "trace.jsonl").string()});
    std::ostringstream out, err;
    ScenarioRun run;
    run.status = runner::runMain(args, out, err);
    run.err = err.str();
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(engine::Json::parse(line));
    return run;
}

} // namespace testing_support
