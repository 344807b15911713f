// Scenario targets by tag and by name, the distance condition, and aim and press at a tag or
// name that names nothing (logged, not a fault).
#include "tests/app/RunnerTest.h"

#include <fstream>

using engine::Json;

namespace {

// A camera at the origin with two enemies ahead (and a nearer one switched off), and a button
// two levels down the canvas.
const char* kTagScene = R"({"objects": [
  {"name": "Eye", "components": [{"class": "Camera"}, {"class": "Looker"}]},
  {"name": "Far", "tag": "Enemy", "transform": {"position": [0, 0, 8]}},
  {"name": "Near", "tag": "Enemy", "transform": {"position": [0, 0, 2]}},
  {"name": "Off", "tag": "Enemy", "active": false, "transform": {"position": [0, 0, 1]}},
  {"name": "GameManager", "components": [{"class": "Counter"}]},
  {"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "RectTransform"}], "children": [
    {"name": "Hud", "components": [{"class": "RectTransform"}], "children": [
      {"name": "Fire", "components": [{"class": "RectTransform"}, {"class": "Image"},
        {"class": "Button", "fields": {"onClick": [
          {"target": "GameManager", "component": "Counter", "method": "Add", "arg": 5}]}}]}]}]}
]})";

// Each test writes its own small game with the single scene Tags under the test's directory, so it
// does not depend on the shared fixtures.
struct NamedTargets : RunnerTest {
    std::string gameData() {
        auto root = dir_ / "game";
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes.json") << R"({"scenes": ["Tags"]})";
        std::ofstream(root / "scenes" / "Tags.json") << kTagScene;
        return root.string();
    }
    // Takes the text of a JSON array and splices it into a scenario object. Passing --game-data
    // here keeps hunt from adding the fixtures folder instead.
    Outcome run(const std::string& steps) {
        return hunt({"--headless", "--game-data", gameData(), "--script",
                     script(R"({"scene": "Tags", "steps": )" + steps + "}")});
    }
};

// Three objects carry the tag Enemy, at z 8, 2 and 1. The one at 1 is inactive, so the aim has to
// settle on Near at 2, and the distance to the tag is 2, between the limits 1 and 3.
TEST_F(NamedTargets, ATagIsTheNearestActiveObjectAndANameIsFoundAtAnyDepth) {
    Outcome o = run(R"([
      {"aim": {"tag": "Enemy"}},
      {"expect": {"field": {"component": "Looker", "field": "aimedAt", "equals": "Near"}}},
      {"press": {"name": "Fire"}},
      {"expect": {"field": {"component": "Counter", "field": "count", "equals": 5},
                  "active": {"name": "Fire"}}},
      {"expect": {"distance": {"from": "Eye", "to": {"tag": "Enemy"}, "below": 3, "above": 1}}},
      {"expect": {"distance": {"from": {"name": "Eye"}, "to": "Far", "below": 5}}}
    ])");
    EXPECT_EQ(o.status, 1) << o.err; // the last check fails on purpose
    std::vector<Json> checks = o.ofKind("expect");
    // Four expect steps give five records, because the step that checks both a field and an active
    // object records each condition separately.
    ASSERT_EQ(checks.size(), 5u);
    for (std::size_t i = 0; i + 1 < checks.size(); ++i)
        EXPECT_TRUE(checks[i]["ok"].get<bool>()) << checks[i].dump();
    EXPECT_FALSE(checks.back()["ok"].get<bool>());
    // Eye stands at the origin and Far at z 8, so the failed check reports the measured 8 against
    // its limit of 5.
    EXPECT_NEAR(checks.back()["actual"].get<double>(), 8, 1e-5);
}

// A tag or name without a match lets the scenario go on to its next step, whereas a press on a
// path that does not exist ends the run with status 2.
TEST_F(NamedTargets, AimAndPressAtNothingOnlyLogIt) {
    Outcome o = run(R"([
      {"aim": {"tag": "Dinosaur"}},
      {"press": {"name": "Missing"}},
      {"expect": {"field": {"component": "Counter", "field": "count", "equals": 0}}}
    ])");
    EXPECT_EQ(o.status, 0) << o.err;
    int logged = 0;
    for (const Json& r : o.ofKind("log"))
        logged += r["text"].get<std::string>().find("nothing to") != std::string::npos;
    // One line from the aim and one from the press.
    EXPECT_EQ(logged, 2);
}

TEST_F(NamedTargets, AMalformedTagOrDistanceIsBadInput) {
    // In turn: a tag that is a number, a distance with neither limit, and a distance without its
    // far end.
    for (const char* steps :
         {R"([{"aim": {"tag": 3}}])", R"([{"expect": {"distance": {"from": "Eye", "to": "Far"}}}])",
          R"([{"expect": {"distance": {"from": "Eye", "below": 2}}}])"}) {
        Outcome o = run(steps);
        EXPECT_EQ(o.status, 2) << steps;
    }
}

} // namespace
