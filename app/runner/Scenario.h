#pragma once
// A scenario: steps run in order on frame boundaries, read from JSON and checked before the run
// starts (every class, field and operation a step names must exist):
//   {"scene": "MainMenu", "seed": 7, "world": {"network": false}, "steps": [STEP, ...]}
// The kinds of step and condition are listed in README.md.
#include "engine/core/FieldType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class ClassInfo;
}

namespace runner {

using engine::Json;

// A component named by its class: {"component": C, "object": PATH, "where": {FIELD: VALUE}}.
struct Selector {
    const engine::ClassInfo* cls = nullptr;
    std::string object; // empty: anywhere in the loaded scenes
    Json where = Json::object();
};

// What a step or condition names: an object by path, a component by selector, or the object or
// component that a reference field of the selected component points at.
struct Target {
    std::string path;
    std::optional<Selector> selector;
    std::string field;
    std::string text;      // as written, for messages
    std::string tag, name; // {"tag": T} or {"name": N} (NamedTargets.h)
};

struct Condition {
    struct FieldCheck {
        Selector on;
        std::string field;
        Json equals;
    };
    struct CountCheck {
        Selector on;
        int equals = 0;
    };
    std::optional<Json> scene; // a name or a build index
    std::optional<Target> active, inactive;
    std::optional<std::string> event;
    std::optional<Json> prefs;
    std::optional<FieldCheck> field;
    std::optional<CountCheck> count;
    std::optional<Json> trace;
    struct DistanceCheck {
        Target from, to;
        std::optional<float> below, above;
    };
    std::optional<DistanceCheck> distance;
};

struct Step;
using Steps = std::vector<Step>;

struct Wait {
    double seconds;
};
struct WaitUntil {
    Condition until;
    double timeout;
};
struct Press {
    Target target;
};
// A button pressed and kept down for `seconds` (one frame at least), then let go.
struct Hold {
    Target target;
    double seconds;
};
// A key kept down for `seconds` (one frame at least); its shortcut acts as it goes down.
struct KeyHold {
    std::string key;
    double seconds;
};
struct Call {
    Selector on;
    std::string method;
    std::optional<Json> arg;
};
struct Set {
    Selector on;
    std::string field;
    Json value;
};
struct Aim {
    Target target;
};
struct Axis {
    std::vector<std::pair<std::string, float>> values;
    int frames;
};
struct Touches {
    int count;
    double seconds;
};
struct ChangeWorld {
    Json patch;
};
struct Repeat {
    int times;
    std::optional<Condition> until;
    Steps steps;
};
struct Expect {
    Condition condition;
};

struct Step {
    std::string label; // "steps[3] (press)", names the step in messages
    std::variant<Wait, WaitUntil, Press, Hold, KeyHold, Call, Set, Aim, Axis, Touches, ChangeWorld,
                 Repeat, Expect>
        action;
};

struct Scenario {
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    std::optional<Json> world;
    Steps steps;
};

inline constexpr double kDefaultWaitTimeout = 30;

// Throws RunError (exit status 2) naming `file`, the step and the fault.
Scenario readScenario(std::string_view text, const std::string& file);

} // namespace runner
