#pragma once
// A scenario of the ad layer played as a fresh `hunt` process plays it: the layer's process-wide
// state reset first, a directory of its own, and every failed check of its trace reported.
#include "tests/support/ResetAdLayer.h"
#include "tests/support/ScenarioRun.h"

#include <gtest/gtest.h>

namespace testing_support {

inline ScenarioRun playAdScenario(const char* scenario) {
    resetAdLayer();
    TempDir dir;
    ScenarioRun run = playScenario(scenario, dir);
    for (const engine::Json& r : run.trace)
        if (r["kind"] == "expect" && r["ok"] == false)
            ADD_FAILURE() << scenario << ": " << r.dump();
    return run;
}

} // namespace testing_support
