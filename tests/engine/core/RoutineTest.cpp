/*
 * Checks when a component's coroutines resume and when they are stopped and freed. A test starts
 * one of the waiter's routines, advances the world, and reads the game time, real time and frame
 * that the routine noted on resuming. The starting values of those fields mean "not resumed yet",
 * which is how the tests see that a wait is still pending. Routines and calls started by name
 * depend on the waiter being registered for reflection.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts live coroutine locals so tests can see a stopped routine's frame is freed.
struct Guard {
    // One count for the whole program: the exact numbers checked below need routines of earlier
    // tests to have ended.
    static inline int alive = 0;
    Guard() { ++alive; }
    ~Guard() { --alive; }
};

class Waiter : public Behaviour {
public:
    // Clock times do not go below zero, so -1 marks a routine that has not resumed.
    double resumedGame = -1, resumedReal = -1;
    std::uint64_t resumedFrame = 0;
    int steps = 0;
    bool flag = false;

    void mark() {
        resumedGame = world().clock().game;
        resumedReal = world().clock().real;
        resumedFrame = world().clock().frame;
    }
    Routine gameWait(double s) {
        Guard g;
        co_await wait(s);
        mark();
    }
    Routine realWait(double s) {
        co_await waitReal(s);
        mark();
    }
    Routine untilFlag() {
        co_await waitUntil([this] { return flag; });
        mark();
    }
    Routine child() {
        co_await wait(0.5);
        ++steps;
    }
    // Goes on only when the awaited child has ended, so each round adds two steps, the child's and
    // then its own.
    Routine parent() {
        co_await child();
        ++steps;
        co_await child();
        ++steps;
        mark();
    }
    // Switches off its own object while it is running. A coroutine frame may only be destroyed
    // while suspended, so it gets as far as the next wait and is freed from there.
    Routine deactivatesItself() {
        Guard g;
        co_await nextFrame();
        object().setActive(false);
        co_await wait(1);
        ++steps; // never reached
    }
    void Poke() { ++steps; }
};

// Registers Poke for delayed calls by name and untilFlag for starting by name.
const bool routineTestRegistered = reflect<Waiter>("Waiter")
                                       .op("Poke", &Waiter::Poke)
                                       .routine("untilFlag", &Waiter::untilFlag)
                                       .done();

} // namespace

TEST(Routines, ClockWaitResumesOnTheFirstFrameWithTheWholeWaitElapsed) {
    struct Case {
        double seconds, scale;
        std::uint64_t frame; // frame of resumption when started before frame 1
    };
    // At 60 frames a second, 2 s take 120 frames, and 1 s at half speed takes 120 as well. A wait
    // of zero still lasts until the first frame.
    for (Case c : {Case{2.0, 1.0, 120}, Case{0.5, 1.0, 30}, Case{1.0, 0.5, 120}, Case{0, 1.0, 1}}) {
        TestWorld t;
        t->setTimeScale(c.scale);
        auto& w = t->create("w").add<Waiter>();
        w.startRoutine(w.gameWait(c.seconds));
        t.step(int(c.frame) - 1);
        EXPECT_LT(w.resumedGame, 0) << c.seconds << " s at scale " << c.scale << " resumed early";
        t.step();
        EXPECT_EQ(w.resumedFrame, c.frame) << c.seconds << " s at scale " << c.scale;
        // The epsilon absorbs the rounding error of adding up many steps of 1/60 s.
        EXPECT_GE(w.resumedGame + kClockEpsilon, c.seconds);
    }
}

TEST(Routines, ZeroTimeScaleHoldsGameWaitsButNotRealWaits) {
    TestWorld t;
    t->setTimeScale(0);
    auto& w = t->create("w").add<Waiter>();
    auto& r = t->create("r").add<Waiter>();
    w.startRoutine(w.gameWait(0.1));
    r.startRoutine(r.realWait(1.0));
    // Five real seconds at scale zero: the real wait ends at frame 60, while game time stands
    // still and the 0.1 s wait cannot end.
    t.runFor(5);
    EXPECT_LT(w.resumedGame, 0);
    EXPECT_EQ(r.resumedFrame, 60u);
    t->setTimeScale(1);
    t.runFor(0.2);
    EXPECT_GT(w.resumedFrame, 0u);
}

TEST(Routines, ConditionsNestedRoutinesAndNamedStarts) {
    TestWorld t;
    auto& w = t->create("w").add<Waiter>();
    w.startRoutine(w.parent());
    // The first child ends at about 0.5 s, which makes 2 steps. The second starts then and ends
    // near 1.0 s, inside the next run, which makes 4.
    t.runFor(0.6);
    EXPECT_EQ(w.steps, 2);
    t.runFor(0.5);
    EXPECT_EQ(w.steps, 4);
    EXPECT_NEAR(w.resumedGame, 1.0, 1.0 / 60 + 1e-9);

    auto& u = t->create("u").add<Waiter>();
    EXPECT_TRUE(u.startRoutine("untilFlag"));
    EXPECT_FALSE(u.startRoutine("noSuchRoutine"));
    t.step(3);
    EXPECT_EQ(u.resumedFrame, 0u);
    u.flag = true;
    // The condition is tested again as frames pass, so the first frame after the flag is set
    // resumes the routine.
    t.step();
    EXPECT_EQ(u.resumedFrame, t->clock().frame);
    EXPECT_EQ(t->routines().waitingCount(), 0u);
}

TEST(Routines, StopWithTheirObjectAndFreeTheirFrames) {
    TestWorld t;
    auto& a = t->create("a").add<Waiter>();
    auto& b = t->create("b").add<Waiter>();
    auto& c = t->create("c").add<Waiter>();
    a.startRoutine(a.gameWait(1));
    b.startRoutine(b.gameWait(1));
    c.startRoutine(c.deactivatesItself());
    EXPECT_EQ(Guard::alive, 3);
    // Three ways to stop a routine: destroying its object, deactivating it from outside, and
    // deactivating it from within the routine.
    t->destroy(a.object());
    b.object().setActive(false);
    t.step(2);
    EXPECT_EQ(Guard::alive, 0);
    b.object().setActive(true);
    // Longer than the 1 s wait, so a routine that had survived the pause in activity would have
    // resumed by now.
    t.runFor(2);
    EXPECT_LT(b.resumedGame, 0) << "a stopped routine does not come back with its object";
    EXPECT_EQ(c.steps, 0);
    EXPECT_EQ(t->routines().waitingCount(), 0u);
}

TEST(Routines, DelayedCallsRunOnGameTimeAndDieWithTheirObject) {
    TestWorld t;
    auto& w = t->create("w").add<Waiter>();
    auto& gone = t->create("gone").add<Waiter>();
    w.invokeLater("Poke", 0.5);
    gone.invokeLater("Poke", 0.5);
    t->destroy(gone.object());
    // 0.45 s is short of the 0.5 s delay; the next 0.06 s bring the total to 0.51 s.
    t.runFor(0.45);
    EXPECT_EQ(w.steps, 0);
    t.runFor(0.06);
    EXPECT_EQ(w.steps, 1);
}
