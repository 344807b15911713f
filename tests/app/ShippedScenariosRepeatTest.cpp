// Every scenario the game ships, played twice from a fresh store with the same seed, writes the
// same trace to the byte: nothing the game reads (the wall clock included) may vary by the run.
#include "tests/support/ResetAdLayer.h"
#include "tests/support/ResetLevelChoices.h"
#include "tests/support/ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

std::string traceOf(const std::string& scenario, const TempDir& dir) {
    testing_support::resetAdLayer();
    testing_support::resetLevelChoices();
    auto run = testing_support::playScenario(scenario, dir);
    EXPECT_EQ(run.status, 0) << scenario << ": " << run.err;
    std::ifstream in(dir / "trace.jsonl", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedScenarios, EachRepeatsItsTraceByteForByte) {
    std::vector<std::string> scenarios;
    for (const auto& entry :
         std::filesystem::directory_iterator(TestWorld::sourceDir() / "data/scenarios"))
        if (entry.path().extension() == ".json") scenarios.push_back(entry.path().filename());
    std::sort(scenarios.begin(), scenarios.end());
    ASSERT_GE(scenarios.size(), 11u) << "the shipped scenarios are where they were";

    for (const std::string& scenario : scenarios) {
        TempDir first, second;
        std::string a = traceOf(scenario, first), b = traceOf(scenario, second);
        EXPECT_FALSE(a.empty()) << scenario;
        if (a == b) continue;
        // Name the first record that differs, which says what varied.
        std::istringstream la(a), lb(b);
        std::string ra, rb;
        while (std::getline(la, ra) && std::getline(lb, rb) && ra == rb) {
        }
        ADD_FAILURE() << scenario << " gave two traces; the first records that differ:\n"
                      << ra << "\n"
                      << rb;
    }
}

} // namespace
