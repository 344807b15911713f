#pragma once
// Evaluates scenario conditions. Each member of a condition becomes one check, which the
// expect step writes to the trace with what was expected and what was found.
#include "app/runner/Scenario.h"

#include <vector>

namespace engine {
class World;
}

namespace runner {

struct Check {
    std::string what; // "scene", "active Canvas/PausePanel", "field DeerGameManager.Level" ...
    Json expected, actual;
    bool ok = false;
};

std::vector<Check> evaluate(const Condition& condition, engine::World& world);
bool holds(const Condition& condition, engine::World& world);

} // namespace runner
