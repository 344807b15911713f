/*
 * Checks how an animator keeps parameters, plays states on layers, follows transitions and behaves
 * when disabled or copied. The tests set parameters or call play, let the test world advance by a
 * step or by a span of time, and then read the state and its normalized time. Transitions are
 * evaluated while the world advances, so a parameter set by a test shows its effect only after the
 * next step.
 */
#include "engine/animation/Animator.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    testing_support::TestWorld w;
    // The order of these members matters: the world must exist before the object, and the object
    // before the animator that is added to it.
    SceneObject& deer = w->create("Deer");
    Animator& animator = addAnimator();

    Animator& addAnimator() {
        Animator& a = deer.add<Animator>();
        return a;
    }
    // An empty from makes a transition that can leave any state. The threshold counts for
    // comparisons such as Greater, and the default condition just asks for the parameter to be
    // set.
    static AnimatorTransition to(std::string from, std::string target, std::string parameter,
                                 TransitionCondition condition = TransitionCondition::If,
                                 float threshold = 0) {
        return {std::move(from), std::move(target), std::move(parameter), condition, threshold, 0};
    }
};

TEST_F(AnimatorTest, ParametersExistOnFirstSetAndReadAsTheKindTheyWereSetAs) {
    // Reading a name that was never set gives false or 0 and is not an error.
    EXPECT_FALSE(animator.getBool("Run"));
    EXPECT_EQ(animator.getInt("Hits"), 0);
    EXPECT_EQ(animator.getFloat("Speed"), 0);
    EXPECT_FALSE(animator.getTrigger("Die"));

    animator.setBool("Run", true);
    animator.setInt("Hits", 3);
    animator.setFloat("Speed", 2.5f);
    animator.setTrigger("Die");
    EXPECT_TRUE(animator.getBool("Run"));
    EXPECT_EQ(animator.getInt("Hits"), 3);
    EXPECT_EQ(animator.getFloat("Speed"), 2.5f);
    EXPECT_TRUE(animator.getTrigger("Die"));
    EXPECT_EQ(animator.getInt("Speed"), 0) << "a float is not read as an int";
    animator.resetTrigger("Die");
    EXPECT_FALSE(animator.getTrigger("Die"));
    // Run was a bool until here. A name holds one value of one kind, so the int takes its place
    // and the bool reads as false.
    animator.setInt("Run", 7);
    EXPECT_FALSE(animator.getBool("Run")) << "setting another kind replaces the parameter";
    EXPECT_EQ(animator.getInt("Run"), 7);
}

TEST(AnimatorStates, EntryStatePlayOnALayerAndTimeOnTheGameClock) {
    testing_support::TestWorld w;
    // Created inert so that the states and their length are in place before wake, which enters the
    // first state of the list.
    SceneObject& o = w->createInert("Deer");
    Animator& a = o.add<Animator>();
    a.states = {"Idle", "Walk"};
    a.stateLength = 2;
    w->wake(o);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.currentState(3), "") << "a layer that never had a state";

    a.play("Walk", 0, 0.25f);
    // Aim is not in the states list, yet play accepts it, and using layer 1 raises the layer count
    // to 2.
    a.play("Aim", 1);
    EXPECT_EQ(a.layerCount(), 2);
    w.runFor(1);
    // One second of a two-second state adds 0.5, so Walk goes from its start at 0.25 to 0.75 and
    // Aim from 0 to 0.5.
    EXPECT_NEAR(a.normalizedTime(0), 0.75f, 1e-4f);
    EXPECT_NEAR(a.normalizedTime(1), 0.5f, 1e-4f);
    EXPECT_EQ(a.currentState(1), "Aim");

    w->setTimeScale(0);
    w.runFor(1);
    EXPECT_NEAR(a.normalizedTime(0), 0.75f, 1e-4f) << "time scale 0 stops animation";
    w->setTimeScale(1);
    a.speed = 2;
    w.runFor(0.5);
    // Half a second at double speed is again 0.5 of the state. The result of 1.25 shows that
    // normalized time runs on past 1 and is not wrapped.
    EXPECT_NEAR(a.normalizedTime(0), 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, TransitionsFireOnTheirParametersAndConsumeTriggers) {
    animator.transitions = {
        to("", "Dead", "Die"),
        to("Idle", "Run", "Running"),
        to("Run", "Idle", "Running", TransitionCondition::IfNot),
        to("Run", "Sprint", "Speed", TransitionCondition::Greater, 5),
    };
    // The states list is empty in this test, so the starting state has to be played by hand.
    animator.play("Idle");
    w.step();
    EXPECT_EQ(animator.currentState(), "Idle") << "no parameter set yet";

    animator.setBool("Running", true);
    w.step();
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_NEAR(animator.normalizedTime(), 0, 1e-6f) << "a transition enters at the start";
    animator.setFloat("Speed", 5);
    w.step();
    EXPECT_EQ(animator.currentState(), "Run") << "Greater is strict";
    animator.setFloat("Speed", 6);
    w.step();
    EXPECT_EQ(animator.currentState(), "Sprint");
    animator.setBool("Running", false);
    w.step();
    EXPECT_EQ(animator.currentState(), "Sprint") << "IfNot leaves only from Run";

    // Sprint has no transition of its own to Dead, so only the one with the empty from can fire.
    animator.setTrigger("Die");
    w.step();
    EXPECT_EQ(animator.currentState(), "Dead");
    EXPECT_FALSE(animator.getTrigger("Die")) << "the transition consumed the trigger";
    w.step();
    EXPECT_EQ(animator.currentState(), "Dead");
    // The animator is already in Dead, so no transition uses the trigger and it stays set.
    animator.setTrigger("Die");
    w.step();
    EXPECT_TRUE(animator.getTrigger("Die"))
        << "an any-state transition does not re-enter the state it leads to";
}

// While disabled, play is ignored and time stands still, but parameters are still stored. The
// trigger set in that time therefore waits and fires on the first step after enabling.
TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsStateUntilEnabledAgain) {
    animator.transitions = {to("", "Dead", "Die")};
    animator.play("Walk", 0, 0.5f);
    animator.setEnabled(false);
    animator.setTrigger("Die");
    animator.play("Run");
    w.runFor(1);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-6f);
    EXPECT_TRUE(animator.getTrigger("Die"));

    animator.setEnabled(true);
    w.step();
    EXPECT_EQ(animator.currentState(), "Dead");

    animator.play("Idle");
    deer.setActive(false);
    w.runFor(1);
    EXPECT_NEAR(animator.normalizedTime(), 0, 1e-6f) << "an inactive object holds too";
}

TEST(AnimatorCopy, ACopyTakesTheSceneDataAndStartsAtItsEntryState) {
    testing_support::TestWorld w;
    SceneObject& original = w->create("Deer");
    Animator& a = original.add<Animator>();
    a.states = {"Idle"};
    a.transitions = {{"", "Dead", "Die", TransitionCondition::If, 0, 0}};
    a.play("Run");
    a.setTrigger("Die");

    // The states and transitions are copied, while the running state Run and the pending trigger
    // are not. Reaching Dead below proves that the copy has the transition.
    Animator& copy = *w->instantiate(original).get<Animator>();
    EXPECT_EQ(copy.currentState(), "Idle");
    EXPECT_FALSE(copy.getTrigger("Die"));
    copy.setTrigger("Die");
    w.step();
    EXPECT_EQ(copy.currentState(), "Dead");
}

} // namespace
} // namespace engine
