/*
 * Pins down the order of phases and component callbacks within a frame, and how game time parts
 * from real time. A recorder component and the phase hooks append names to one shared list, so a
 * single comparison shows how they interleave. The list belongs to the fixture, which publishes it
 * through a global pointer for the length of a test. The clock test keeps no list and compares
 * totals instead.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Must point at a live list while a Recorder exists, because note() writes through it unchecked.
// Worlds are locals of the test bodies, so they are gone before TearDown clears it.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
public:
    std::string id = "r";
    void note(const std::string& what) { journal->push_back(id + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    // Both routines run at once up to their first co_await. atEnd() then resumes in this same
    // frame, tick() only in the next one, so "r.routine" first shows up a frame after "r.start".
    void start() override {
        note("start");
        startRoutine(tick());
        startRoutine(atEnd());
    }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    Routine tick() {
        co_await nextFrame();
        note("routine");
    }
    Routine atEnd() {
        co_await endOfFrame();
        note("endOfFrame");
    }
};

struct Journal : ::testing::Test {
    std::vector<std::string> lines;
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
};

} // namespace

TEST_F(Journal, OneFrameRunsEveryStepInTheDocumentedOrder) {
    TestWorld t;
    auto& w = t.world();
    for (auto [phase, name] : {std::pair{FramePhase::Input, "input"},
                               {FramePhase::SceneSwitch, "scene"},
                               {FramePhase::Physics, "physics"},
                               {FramePhase::Animate, "animate"},
                               {FramePhase::AfterLateUpdate, "dispatch"},
                               {FramePhase::EndOfFrame, "end"}})
        w.onPhase(phase, [this, name = std::string(name)] { lines.push_back(name); });
    SceneObject& o = w.create("o");
    o.add<Recorder>();
    // add() on a live object calls awake and enable immediately, before any frame has run; start
    // waits for the next step.
    EXPECT_EQ(lines, (std::vector<std::string>{"r.awake", "r.enable"}));
    lines.clear();

    t.step();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"input", "scene", "r.start", "physics", "r.update",
                                        "animate", "r.late", "dispatch", "r.endOfFrame", "end"}));
    lines.clear();
    // Destruction is deferred: the object still gets its update, routine and late update in this
    // frame, and disable and destroy follow after the end phase.
    w.destroy(o);
    t.step();
    EXPECT_EQ(lines, (std::vector<std::string>{"input", "scene", "physics", "r.update", "r.routine",
                                               "animate", "r.late", "dispatch", "end", "r.disable",
                                               "r.destroy"}));
}

TEST_F(Journal, UpdatesRunInCreationOrderAndNewcomersStartNextFrame) {
    TestWorld t;
    auto& w = t.world();
    // By the time the id is assigned, add() has already logged awake and enable under the default
    // "r". Only callbacks of later frames carry the new id.
    w.create("a").add<Recorder>().id = std::string("a");
    w.create("b").add<Recorder>().id = std::string("b");
    t.step();
    lines.clear();
    w.create("c").add<Recorder>().id = std::string("c");
    t.step();
    std::vector<std::string> updates;
    for (auto& l : lines)
        if (l.ends_with(".update") || l.ends_with(".start")) updates.push_back(l);
    // The newcomer's start comes before the updates of its elders, yet its own update still falls
    // in creation order, last.
    EXPECT_EQ(updates, (std::vector<std::string>{"c.start", "a.update", "b.update", "c.update"}));
}

TEST_F(Journal, DeactivatingAndReactivatingCallsDisableAndEnableButAwakeOnce) {
    TestWorld t;
    auto& w = t.world();
    SceneObject& parent = w.create("parent");
    // Created inert so that the id is set before awake runs and the log shows "c" throughout.
    SceneObject& child = w.createInert("child", &parent);
    child.add<Recorder>().id = std::string("c");
    child.setActive(false);
    w.wake(child);
    EXPECT_TRUE(lines.empty()) << "an inactive object is not awoken";
    // The first activation brings the awake that was held back, followed by enable.
    child.setActive(true);
    // Switching the parent reaches the child's callbacks too, although the child's own active flag
    // stays set.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"c.awake", "c.enable", "c.disable", "c.enable"}));
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST(Clocks, TimeScaleScalesGameTimeOnlyAndZeroStopsIt) {
    TestWorld t;
    auto& w = t.world();
    t.runFor(1.0);
    EXPECT_NEAR(w.clock().game, 1.0, 1e-9);
    w.setTimeScale(0.5);
    t.runFor(1.0);
    EXPECT_NEAR(w.clock().game, 1.5, 1e-9);
    w.setTimeScale(0);
    // Three runs of one second at scales 1, 0.5 and 0 add 1 + 0.5 + 0 = 1.5 s of game time, while
    // real time gets the full 3 s and the frame count 3 * 60 = 180.
    t.runFor(1.0);
    EXPECT_NEAR(w.clock().game, 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(w.deltaTime(), 0.0);
    EXPECT_NEAR(w.clock().real, 3.0, 1e-9);
    EXPECT_EQ(w.clock().frame, 180u);
}
