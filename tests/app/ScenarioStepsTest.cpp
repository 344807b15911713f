/*
 * Plays scenarios headless through hunt() and checks the exit status, the "expect" records of the
 * trace and the error text. The tests separate three endings: 0 when every check held, 1 when a
 * check or a press failed during play, and 2 when the scenario itself is wrong. A signal gives a
 * fourth, 128 plus its number. The scenarios depend on the names and starting values in the
 * fixture scenes, so a change to those scenes can break the numbers expected here.
 */
#include "tests/app/RunnerTest.h"

#include "engine/trace/JsonMatch.h"

using engine::Json;

namespace {

// Every kind of step and of condition, against the Start scene and then the Field scene.
const char* kEveryStep = R"({"scene": "Start", "steps": [
  {"expect": {"scene": "Start", "active": "Canvas/PlayButton", "inactive": "Canvas/PausePanel"}},
  {"call": {"component": "Counter", "method": "Add", "arg": 2}},
  {"call": {"component": "Counter", "method": "Scale", "arg": 3}},
  {"call": {"component": "Counter", "method": "Rename", "arg": "renamed"}},
  {"call": {"component": "Counter", "method": "Tick"}},
  {"press": "Canvas/CountButton"},
  {"expect": {"field": {"component": "Counter", "field": "count", "equals": 7}}},
  {"expect": {"field": {"component": "Counter", "field": "speed", "equals": 3}}},
  {"expect": {"field": {"component": "Counter", "object": "GameManager", "field": "label", "equals": "renamed"}}},
  {"expect": {"inactive": {"component": "Counter", "field": "panel"}}},
  {"set": {"component": "Counter", "field": "panel", "value": "Canvas/PlayButton"}},
  {"set": {"component": "Counter", "field": "speed", "value": 0.5}},
  {"expect": {"active": {"component": "Counter", "field": "panel"},
              "field": {"component": "Counter", "field": "speed", "equals": 0.5}}},
  {"wait": 1.0},
  {"expect": {"field": {"component": "Counter", "field": "ticks", "equals": 2}}},
  {"aim": "Target"},
  {"expect": {"field": {"component": "Looker", "field": "aimedAt", "equals": "Target"}}},
  {"axis": {"Mouse X": 2.0}, "frames": 3},
  {"expect": {"field": {"component": "Looker", "field": "lookSum", "equals": 6}}},
  {"touches": 4, "seconds": 0.5},
  {"expect": {"field": {"component": "Looker", "field": "touches", "equals": 4}}},
  {"wait": 0.1},
  {"expect": {"field": {"component": "Looker", "field": "touches", "equals": 0}}},
  {"call": {"component": "Gadget", "method": "Save", "arg": 42}},
  {"call": {"component": "Gadget", "method": "Emit", "arg": "Play_Button"}},
  {"call": {"component": "Gadget", "method": "Open", "arg": "https://example.com/privacy"}},
  {"expect": {"prefs": {"Score": 42}, "event": "Play_Button",
              "trace": {"kind": "link", "url": "https://example.com/privacy"}}},
  {"world": {"network": false}},
  {"call": {"component": "Gadget", "method": "SayNetwork"}},
  {"expect": {"trace": {"kind": "log", "text": "network off"}}},
  {"repeat": 10, "until": {"field": {"component": "Counter", "field": "count", "equals": 10}},
   "steps": [{"call": {"component": "Counter", "method": "Add", "arg": 1}}, {"wait": 0.05}]},
  {"expect": {"field": {"component": "Counter", "field": "count", "equals": 10}}},
  {"press": {"component": "Button", "object": "Canvas/PlayButton"}},
  {"wait_until": {"scene": "Field"}, "timeout": 2},
  {"expect": {"scene": 1, "count": {"component": "Counter", "where": {"Died": false}, "equals": 2}}},
  {"expect": {"field": {"component": "Counter", "where": {"Died": false}, "field": "label", "equals": "deer"}}},
  {"call": {"component": "Counter", "where": {"Died": false}, "method": "SetDied", "arg": true}},
  {"expect": {"count": {"component": "Counter", "where": {"Died": false}, "equals": 1}}},
  {"call": {"component": "Counter", "object": "Herd/Deer3", "method": "SetDied", "arg": true}},
  {"expect": {"count": {"component": "Counter", "where": {"Died": true}, "equals": 3},
              "trace": {"kind": "scene", "name": "Field", "index": 1}}}
]})";

} // namespace

// Plays kEveryStep from top to bottom, where later numbers build on earlier steps. Add brings
// count from 0 to 2 and the press on CountButton adds 5, giving 7; the repeat then needs 3 of its
// 10 rounds to reach 10. In Field, two Counters start with Died false and one with true. The call
// with "where" changes a single match, so the living drop from 2 to 1, and the call on Herd/Deer3
// brings the dead to 3.
TEST_F(RunnerTest, EveryStepAndConditionWorksOnTheTestScenes) {
    auto o = hunt({"--headless", "--script", script(kEveryStep)});
    EXPECT_EQ(o.status, 0) << o.err;
    auto expects = o.ofKind("expect");
    // One record is written for each condition inside an expect, not for each step: the first step
    // alone gives 3, for scene, active and inactive. The until of a repeat and a wait_until that
    // succeeds add none. Adding a condition to the scenario means raising this number, which also
    // catches a run that stops early with its checks so far all good.
    EXPECT_EQ(expects.size(), 25u);
    for (const Json& e : expects)
        EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
}

// A failed expect changes the exit status to 1 but does not stop the steps after it, which the log
// line of the last step proves. Naming an object that does not exist is a failed check here, with
// "missing" as the actual value, whereas a press on such an object ends the run with status 2.
TEST_F(RunnerTest, AFailedExpectIsRecordedAndTheRunGoesOn) {
    auto s = script(R"({"steps": [
        {"expect": {"field": {"component": "Counter", "field": "count", "equals": 99}, "scene": "Start"}},
        {"expect": {"active": "Canvas/Nowhere"}},
        {"call": {"component": "Gadget", "method": "Say", "arg": "still running"}}]})");
    auto o = hunt({"--headless", "--script", s});
    EXPECT_EQ(o.status, 1);
    auto expects = o.ofKind("expect");
    // ASSERT rather than EXPECT, because the lines below index up to 2 and reading past the end of
    // the vector would be undefined.
    ASSERT_EQ(expects.size(), 3u);
    // The step writes "field" before "scene", yet the scene record comes first, so records do not
    // follow the order of the members in the scenario. The patterns name only some members of a
    // record; the others, such as its kind, are ignored by the match.
    EXPECT_TRUE(engine::jsonMatches(expects[0], {{"what", "scene"}, {"ok", true}}));
    EXPECT_TRUE(engine::jsonMatches(expects[1], {{"what", "field Counter.count"},
                                                 {"expected", 99},
                                                 {"actual", 0},
                                                 {"ok", false},
                                                 {"step", "steps[0] (expect)"}}));
    EXPECT_TRUE(engine::jsonMatches(expects[2], {{"actual", "missing"}, {"ok", false}}));
    EXPECT_TRUE(o.has({{"kind", "log"}, {"text", "still running"}}));
}

// Unlike a failed expect, a wait_until that runs out ends the scenario, since the steps after it
// rely on the state it waited for. Nothing here leaves the Start scene, so the condition cannot
// come true.
TEST_F(RunnerTest, AWaitUntilThatTimesOutFailsAndStopsTheScenario) {
    auto s = script(R"({"steps": [
        {"wait_until": {"scene": "Field"}, "timeout": 0.5},
        {"call": {"component": "Gadget", "method": "Say", "arg": "never"}}]})");
    auto o = hunt({"--headless", "--script", s});
    EXPECT_EQ(o.status, 1);
    auto expects = o.ofKind("expect");
    ASSERT_EQ(expects.size(), 1u);
    EXPECT_EQ(expects[0]["what"], "wait_until");
    EXPECT_FALSE(expects[0]["ok"].get<bool>());
    // A timeout of 0.5 seconds ends at frame 30, which is 60 frames to the second.
    EXPECT_EQ(expects[0]["frame"], 30) << "the timeout runs on real time";
    // The absence of this line shows that the step after the timeout was not run.
    EXPECT_FALSE(o.has({{"kind", "log"}, {"text", "never"}}));
}

// Both kinds of step are tried on a button that is locked and on one inside the hidden PausePanel.
// The buttons exist, so this is a failure of play with status 1 and one failed record, not a
// faulty scenario with status 2. The hold steps give no "seconds", which is accepted.
TEST_F(RunnerTest, PressAndHoldFailOnHiddenAndLockedButtons) {
    // The tuples must all have the same type to form one list; each is deduced as three const char
    // pointers.
    for (auto [step, path, why] :
         {std::tuple{"press", "Canvas/LockedButton", "not interactable"},
          std::tuple{"press", "Canvas/PausePanel/ResumeButton", "hidden"},
          std::tuple{"hold", "Canvas/LockedButton", "not interactable"},
          std::tuple{"hold", "Canvas/PausePanel/ResumeButton", "hidden"}}) {
        // Builds, for the first case, {"steps": [{"press": "Canvas/LockedButton"}]}. The
        // std::string at the front is needed, as two character pointers cannot be added.
        auto o =
            hunt({"--headless", "--script",
                  script(std::string(R"({"steps": [{")") + step + R"(": ")" + path + R"("}]})")});
        EXPECT_EQ(o.status, 1) << path;
        auto expects = o.ofKind("expect");
        ASSERT_EQ(expects.size(), 1u) << path;
        EXPECT_EQ(expects[0]["actual"], why);
    }
}

// Each case holds one mistake and must exit with 2 and name that mistake on the error stream. They
// run from broken JSON through wrong members and types to names that the scene or the registered
// classes do not have.
TEST_F(RunnerTest, AScenarioThatIsMalformedOrNamesNothingExitsWithTwo) {
    struct Case {
        const char* scenario;
        // Only a part of the expected error text, searched for anywhere in the stream, so the
        // wording around it may change. Where it starts with steps[0] or the like, it also fixes
        // the position reported for the fault.
        const char* message;
    };
    // The numbers are chosen to lie just outside a limit or to be harmful if let through.
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in a 32-bit int; 1e39 is above the
    // largest float, about 3.4e38. Two nested repeats of 1000 would run 1,000,000 expects within
    // one frame, ten times the 100000 allowed, while each repeat alone is within its own limit of
    // 1000000.
    const Case cases[] = {
        {R"({"steps": [)", "not valid JSON"},
        {R"({"stepz": []})", "unknown member 'stepz'"},
        {R"({"steps": {}})", "steps: expected an array of steps"},
        {R"({"steps": [{"fly": 1}]})", "steps[0]: no kind of step"},
        {R"({"steps": [{"wait": 1, "press": "A"}]})", "cannot be both"},
        {R"({"steps": [{"wait": -1}]})", "steps[0] (wait): expected seconds"},
        {R"({"steps": [{"wait_until": {"scene": "A"}, "timeout": "long"}]})",
         "timeout: expected seconds"},
        {R"({"steps": [{"expect": {}}]})", "steps[0] (expect): an empty condition"},
        {R"({"steps": [{"expect": {"colour": 1}}]})", "unknown member 'colour'"},
        {R"({"steps": [{"expect": {"prefs": {"Score": 1.5}}}]})", "a 32-bit integer or a string"},
        {R"({"steps": [{"repeat": 2, "steps": [{"wait": 0}, {"press": 3}]}]})",
         "steps[0].steps[1] (press)"},
        {R"({"steps": [{"call": {"component": "Nope", "method": "X"}}]})",
         "steps[0] (call): no component class 'Nope'"},
        {R"({"steps": [{"call": {"component": "Counter", "method": "Fly"}}]})",
         "Counter has no operation or routine 'Fly'"},
        {R"({"steps": [{"call": {"component": "Counter", "where": {"x": 1}, "method": "Reset"}}]})",
         "where: Counter has no field 'x'"},
        {R"({"steps": [{"set": {"component": "Counter", "field": "wings", "value": 1}}]})",
         "steps[0] (set): Counter has no field 'wings'"},
        {R"({"steps": [{"axis": {"Mouse X": "left"}}]})", "axis 'Mouse X' needs a number"},
        {R"({"steps": [{"touches": -1}]})", "steps[0] (touches): expected a whole number"},
        {R"({"steps": [{"key": "Spacebar"}]})", "steps[0] (key): no key \"Spacebar\""},
        {R"({"steps": [{"key": "Space", "seconds": -2}]})", "steps[0] (key): seconds: expected"},
        {R"({"steps": [{"hold": "Canvas/Nothing", "seconds": 1}]})",
         "steps[0] (hold): no object Canvas/Nothing"},
        {R"({"steps": [{"hold": "GameManager"}]})", "GameManager is no button"},
        {R"({"steps": [{"hold": "Canvas/PlayButton", "frames": 2}]})", "unknown member 'frames'"},
        {R"({"steps": [{"world": {"network": "off"}}]})",
         "steps[0] (world): network: expected true or false"},
        {R"({"scene": "Field", "steps": [{"aim": "Herd"}]})",
         "steps[0] (aim): no active behaviour has an AimAt"},
        {R"({"steps": [{"aim": "Nowhere"}]})", "steps[0] (aim): no object Nowhere"},
        {R"({"steps": [{"press": "Canvas/Nothing"}]})",
         "steps[0] (press): no object Canvas/Nothing"},
        {R"({"steps": [{"press": "GameManager"}]})", "GameManager is no button"},
        {R"({"steps": [{"call": {"component": "Counter", "method": "Add", "arg": "two"}}]})",
         "Counter.Add takes int, not \"two\""},
        {R"({"steps": [{"call": {"component": "Counter", "method": "Reset", "arg": 1}}]})",
         "Counter.Reset takes none"},
        {R"({"steps": [{"call": {"component": "Looker", "object": "GameManager", "method": "AimAt", "arg": "Target"}}]})",
         "no live Looker matches"},
        {R"({"steps": [{"call": {"component": "Looker", "method": "AimAt", "arg": "Nowhere"}}]})",
         "Looker.AimAt takes object"},
        {R"({"steps": [{"set": {"component": "Counter", "field": "count", "value": "x"}}]})",
         "Counter.count: expected an integer"},
        {R"({"steps": [{"set": {"component": "Counter", "field": "panel", "value": "Nowhere"}}]})",
         "Counter.panel: no object 'Nowhere'"},
        // Values beyond their kind's range are refused, never wrapped or made infinite.
        {R"({"steps": [{"call": {"component": "Counter", "method": "Add", "arg": 99999999999}}]})",
         "Counter.Add: expected an integer from -2147483648 to 2147483647"},
        {R"({"steps": [{"call": {"component": "Counter", "method": "Scale", "arg": 1e39}}]})",
         "Counter.Scale: expected a number within"},
        {R"({"steps": [{"set": {"component": "Counter", "field": "count", "value": 4294967296}}]})",
         "Counter.count: expected an integer from"},
        {R"({"steps": [{"set": {"component": "Counter", "field": "speed", "value": 1e39}}]})",
         "Counter.speed: expected a number within"},
        {R"({"steps": [{"axis": {"Mouse X": 1e39}}]})", "axis 'Mouse X': expected a number within"},
        {R"({"steps": [{"axis": {"Mouse Z": 1}}]})", "steps[0] (axis): no axis 'Mouse Z'"},
        // Waits that would never end.
        {R"({"steps": [{"wait": 1e300}]})", "steps[0] (wait): expected seconds from 0 to"},
        {R"({"steps": [{"wait_until": {"scene": "A"}, "timeout": 1e300}]})",
         "timeout: expected seconds from 0 to"},
        {R"({"steps": [{"repeat": 2000000, "steps": []}]})",
         "expected a whole number from 0 to 1000000"},
        {R"({"steps": [{"repeat": 1000, "steps": [{"repeat": 1000, "steps": [
             {"expect": {"scene": "Start"}}]}]}]})",
         "steps[0].steps[0] (repeat): 100000 steps ran without a frame passing"},
        // Rounds without steps count too.
        {R"({"steps": [{"repeat": 1000000, "steps": [{"repeat": 1000000,
             "until": {"scene": "Nowhere"}, "steps": []}]}]})",
         "steps[0].steps[0] (repeat): 100000 steps ran without a frame passing"},
        // What the parser would take silently.
        {R"({"steps": [], "steps": [{"wait": 1}]})", "the key \"steps\" appears twice"},
    };
    for (const Case& c : cases) {
        auto o = hunt({"--headless", "--script", script(c.scenario)});
        EXPECT_EQ(o.status, 2) << c.scenario;
        // The scenario and the whole error text are printed on failure, since the line number is
        // the same for all cases.
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.scenario << "\n" << o.err;
    }
}

// Neither step takes a frame, so without a check for signals between steps the expect would still
// run in frame 0. The signal is raised in the test process itself: the run must have its own
// handling in place by then, or SIGTERM's default action would end the tests.
TEST_F(RunnerTest, ASignalEndsTheRunBetweenStepsThatTakeNoFrame) {
    auto o = hunt({"--headless", "--script", script(R"({"steps": [
        {"call": {"component": "Gadget", "method": "Signal", "arg": 15}},
        {"expect": {"scene": "Start"}}]})")});
    // 128 plus the signal number is the shell's convention for a process ended by a signal, here
    // 143.
    EXPECT_EQ(o.status, 128 + 15) << o.err;
    EXPECT_NE(o.err.find("stopped by SIGTERM after frame 0"), std::string::npos) << o.err;
    // The expect would have held, so only the lack of a record shows that the run stopped before
    // it.
    EXPECT_TRUE(o.ofKind("expect").empty());
}
