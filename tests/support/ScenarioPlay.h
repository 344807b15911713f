#pragma once
// Plays one of the repository's scenarios through the runner, as `hunt --headless` would, on a
// fresh data directory, and reads back its trace. Header-only: only suites that link the runner
// include it.
#include "app/runner/Runner.h"
#include "engine/trace/JsonMatch.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct PlayedScenario {
    int status = 0;
    std::string err, trace;

    // Some record of the trace holds those members.
    bool traced(const engine::Json& pattern) const {
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);)
            if (engine::jsonMatches(engine::Json::parse(line), pattern)) return true;
        return false;
    }
};

// `scenario` is a path in the source tree; `extra` adds options (a start scene).
inline PlayedScenario playScenario(const std::string& scenario, const std::filesystem::path& dir,
                                   std::vector<std::string> extra = {}) {
    const auto source = TestWorld::sourceDir();
    std::vector<std::string> args{"--headless",
                                  "--script",
                                  (source / scenario).string(),
                                  "--game-data",
                                  (source / "data").string(),
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--trace",
                                  (dir / "trace.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    PlayedScenario played;
    played.status = runner::runMain(args, out, err);
    played.err = err.str();
    std::ifstream in(dir / "trace.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    played.trace = text.str();
    return played;
}

} // namespace testing_support
