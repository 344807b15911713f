/*
 * Runs the runner's main function inside the test process and turns what it leaves behind into an
 * Outcome: exit status, both output streams and the trace, as raw text and as one parsed record
 * per line. Tests write a scenario with script(), pass its path to hunt() and then query the
 * records.
 */
#include "tests/app/RunnerTest.h"

#include "app/runner/Runner.h"
#include "engine/trace/JsonMatch.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <fstream>
#include <sstream>

std::vector<engine::Json> Outcome::ofKind(const std::string& kind) const {
    std::vector<engine::Json> out;
    for (const engine::Json& r : trace)
        if (r["kind"] == kind) out.push_back(r);
    return out;
}

bool Outcome::has(const engine::Json& pattern) const {
    return std::any_of(trace.begin(), trace.end(),
                       [&](const engine::Json& r) { return engine::jsonMatches(r, pattern); });
}

std::filesystem::path RunnerTest::fixtures() {
    return testing_support::TestWorld::sourceDir() / "tests/app/data";
}

Outcome RunnerTest::hunt(std::vector<std::string> args, runner::FrameDriver* driver) {
    auto given = [&](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    std::filesystem::path traceFile = dir_ / "trace.jsonl";
    // A second hunt in the same test must not read the first one's trace.
    std::filesystem::remove(traceFile);
    // In front, so that an option left without its value at the end stays so.
    if (!given("--game-data")) args.insert(args.begin(), {"--game-data", fixtures().string()});
    // The data directory, unlike the trace, is not cleared here between hunts of one test.
    if (!given("--data-dir")) args.insert(args.begin(), {"--data-dir", (dir_ / "data").string()});
    if (!given("--trace")) args.insert(args.begin(), {"--trace", traceFile.string()});
    std::ostringstream out, err;
    Outcome o;
    o.status = runner::runMain(args, out, err, driver);
    o.out = out.str();
    o.err = err.str();
    // If the caller gave its own --trace, this file does not exist and both traceText and trace
    // stay empty.
    std::ifstream in(traceFile);
    std::stringstream text;
    text << in.rdbuf();
    o.traceText = text.str();
    std::string line;
    while (std::getline(text, line))
        o.trace.push_back(engine::Json::parse(line));
    return o;
}

std::string RunnerTest::script(const std::string& json) {
    // The rising number keeps earlier scenarios of the same test intact.
    std::filesystem::path file = dir_ / ("scenario" + std::to_string(++scripts_) + ".json");
    std::ofstream(file) << json;
    return file.string();
}
