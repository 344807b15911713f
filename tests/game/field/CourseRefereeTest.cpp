/*
 * Drives or sets the car through a course and checks how the run is decided: finished, out of time
 * or wrecked. The referee's outcome stays empty until the first decision and keeps it from then
 * on; the director shows the matching end panel about two seconds of game time later. Tests
 * therefore step the world after each action, read the outcome, and run 2.1 s more before looking
 * at the panel or the saved level.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"
#include "tests/game/field/JungleCarWorld.h"

#include <cmath>

namespace game {
namespace {

using engine::Vec3;

class CourseRefereeTest : public JungleCarWorld {
protected:
    // Sets the car down in a gate, as if it drove through.
    void driveThrough(const char* gate) {
        // The name is a path below Course, such as "Finish" or "Checkpoints/Checkpoint0".
        engine::SceneObject* at = w->findByPath(std::string("Course/") + gate);
        car->setPosition(at->position() + Vec3(0, 0.3f, 0));
        car->setRotation(at->rotation());
        // Moving the car decides nothing by itself; the referee gets these steps to notice it in
        // the gate.
        w.step(3);
    }
    std::string progress() {
        return w->findByPath("Canvas/GamePlayPanel/Progress")->get<engine::Text>()->text();
    }
    // The axis is set again before each step, at 60 steps a second: hold(0.25f, 3) makes 180
    // steps.
    void hold(float vertical, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            w->system<engine::Input>().setAxis("Vertical", vertical);
            w.step();
        }
    }
};

TEST_F(CourseRefereeTest, TheFinishCountsOnceEveryCheckpointIsPassedInOrder) {
    play(0); // two checkpoints
    // rfind with position 0 tests only the start of the text. That prefix is 16 characters long,
    // its two closing spaces included, which is where substr(16) picks up the distance.
    EXPECT_EQ(progress().rfind("Checkpoint 1/2  ", 0), 0u) << progress();
    EXPECT_EQ(
        progress().substr(16),
        std::to_string(int(std::lround(glm::length(
            w->findByPath("Course/Checkpoints/Checkpoint0")->position() - car->position())))) +
            " m")
        << "and how far it is";
    // Too early: the finish gives a hint and leaves the run open. Gate 1 before gate 0 is likewise
    // not counted, so passed stays 0.
    driveThrough("Finish");
    EXPECT_EQ(referee->outcome, "");
    EXPECT_EQ(progress(), "Pass checkpoint 1 first!");
    driveThrough("Checkpoints/Checkpoint1");
    EXPECT_EQ(referee->passed, 0) << "out of order";
    driveThrough("Checkpoints/Checkpoint0");
    driveThrough("Checkpoints/Checkpoint1");
    EXPECT_EQ(referee->passed, 2);
    w.runFor(2); // past the hint
    // The two spaces matter: they tell the distance line from "Finish!", which appears only once
    // the run is won.
    EXPECT_EQ(progress().rfind("Finish  ", 0), 0u) << progress();
    driveThrough("Finish");
    EXPECT_EQ(referee->outcome, "Finished");
    EXPECT_EQ(progress(), "Finish!");
    w.runFor(2.1);
    EXPECT_EQ(director->PanelName, "LevelCompletPanel");
    EXPECT_EQ(w->prefs().getInt("ML1"), 1);
}

TEST_F(CourseRefereeTest, RunningOutOfTimeEndsTheRunOnce) {
    play(1);
    // 0.05 s is three steps of 1/60 s, so five steps carry the countdown past zero.
    director->TimeLeft = 0.05f;
    w.step(5);
    EXPECT_EQ(referee->outcome, "TimeUp");
    EXPECT_EQ(progress(), "Time is up!");
    driveThrough("Checkpoints/Checkpoint0");
    driveThrough("Checkpoints/Checkpoint1");
    driveThrough("Finish");
    EXPECT_EQ(referee->outcome, "TimeUp") << "the first outcome holds";
    w.runFor(2.1);
    EXPECT_EQ(director->PanelName, "GameOverPanel");
    EXPECT_EQ(w->findByPath("Canvas/GameOverPanel/Subtitle")->get<engine::Text>()->text(),
              "The time ran out before the finish");
    EXPECT_FALSE(w->prefs().hasKey("ML2"));
}

TEST_F(CourseRefereeTest, ACrashAtSpeedWrecksTheCarAndABumpDoesNot) {
    struct Case {
        float throttle;
        double seconds;
        const char* outcome;
    };
    for (Case c : {Case{0.25f, 3, ""}, Case{1, 8, "Wrecked"}}) {
        SCOPED_TRACE(c.throttle);
        play(1);
        engine::SceneObject& wall = w->create("Wall");
        // The bump gets a run-up of about 6 m at quarter throttle, the crash about 60 m at full
        // throttle. The difference in speed is what separates the two outcomes.
        wall.setPosition(layout->onRoad(c.throttle < 1 ? 6 : 60) + Vec3(0, 2, 0));
        wall.add<engine::BoxCollider>().size = {10, 6, 1};
        w.runFor(0.5);
        hold(c.throttle, c.seconds);
        EXPECT_EQ(referee->outcome, c.outcome);
        // An empty string begins with its terminating zero, so this is false for the bump.
        if (*c.outcome) {
            EXPECT_EQ(w->findByPath("Canvas/GameOverPanel/Subtitle")->get<engine::Text>()->text(),
                      "The car is wrecked");
        }
        // Waited out after the bump too, so an end panel that came late would be caught.
        w.runFor(2.1);
        EXPECT_EQ(director->PanelName, *c.outcome ? "GameOverPanel" : "GamePlayPanel");
    }
}

TEST_F(CourseRefereeTest, TheCarIsHeldWhilePausedAndOnceTheRunIsDecided) {
    play(1);
    auto* controller = car->get<kits::CarController>();
    w.step();
    EXPECT_FALSE(controller->handbrake);
    director->PausedHere();
    w.step(2);
    EXPECT_TRUE(controller->handbrake) << "the slowed game does not drive on under the panel";
    director->Resume();
    w.step(2);
    EXPECT_FALSE(controller->handbrake);
    director->TimeLeft = 0;
    w.step(2);
    EXPECT_TRUE(controller->handbrake);
}

TEST_F(CourseRefereeTest, NothingDecidesTheRunOnceThePlayerLeavesIt) {
    play(1);
    director->PausedHere();
    director->MenuBack();
    // The collision is built by hand and passed straight to the referee. At a closing speed of 30
    // it stands for a hard crash, yet the outcome must stay empty after MenuBack.
    engine::Collision crash;
    crash.other = &w->create("Tree").add<engine::BoxCollider>();
    crash.normal = {0, 0, 1};
    crash.relativeVelocity = {0, 0, -30};
    referee->onCollisionEnter(crash);
    EXPECT_EQ(referee->outcome, "");
    w.step();
    EXPECT_TRUE(car->get<kits::CarController>()->handbrake);
}

TEST_F(CourseRefereeTest, FallingOffTheLandWrecksTheCar) {
    play(1);
    // Far below the course, with no collision involved: the height alone decides, within one step.
    car->setPosition({0, -45, 0});
    w.step();
    EXPECT_EQ(referee->outcome, "Wrecked");
}

} // namespace
} // namespace game
