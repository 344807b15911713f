// The mountain courses driven: holding the throttle alone loses level 1, steering for each
// gate in turn wins it, and level 28 asks for a brisk, clean drive.
#include "tests/game/field/JungleCarWorld.h"

namespace game {
namespace {

class CourseDrivingTest : public JungleCarWorld {
protected:
    // Full throttle until the run is decided or `seconds` pass; with `aided` the steering aid
    // takes the car toward each gate in turn, then the finish.
    void drive(bool aided, double seconds) {
        auto& input = w->system<engine::Input>();
        auto* controller = car->get<kits::CarController>();
        int aimedAt = -1;
        for (int frame = 0; frame < int(seconds * 60) && referee->outcome.empty(); ++frame) {
            if (aided && referee->passed != aimedAt) {
                aimedAt = referee->passed;
                auto gates = w->findByPath("Course/Checkpoints")->children();
                engine::SceneObject* next = aimedAt < course().checkpoints
                                                ? gates[std::size_t(aimedAt)]
                                                : w->findByPath("Course/Finish");
                controller->SteerToward(next);
            }
            input.setAxis("Vertical", 1);
            w.step();
        }
    }
    // The steering aid toward a point on the road some way ahead, as a driver following the
    // marker posts would, on the throttle up to a cruising speed (m/s).
    void followRoad(double seconds, float cruise, float lookAhead = 25) {
        auto& input = w->system<engine::Input>();
        engine::SceneObject& pace = w->create("Pace");
        car->get<kits::CarController>()->SteerToward(&pace);
        for (int frame = 0; frame < int(seconds * 60) && referee->outcome.empty(); ++frame) {
            pace.setPosition(
                layout->onRoad(std::min(car->position().z + lookAhead, course().length + 10)));
            input.setAxis("Vertical", car->get<kits::CarController>()->speed < cruise ? 1 : 0);
            w.step();
        }
    }
};

TEST_F(CourseDrivingTest, LevelOneIsLostHoldingTheThrottleAloneAndWonSteeringForEachGate) {
    play(1);
    drive(false, course().timeAllowed + 1);
    EXPECT_NE(referee->outcome, "Finished");
    EXPECT_NE(referee->outcome, "") << "the run was lost, by a crash or the clock";
    EXPECT_LT(referee->passed, course().checkpoints);

    play(1);
    drive(true, course().timeAllowed + 1);
    EXPECT_EQ(referee->outcome, "Finished");
    EXPECT_GT(director->TimeLeft, course().timeAllowed / 3) << "with time to spare";
}

// Driven along the road at a steady pace, the last level needs one near what the car can hold
// through its bends: a little slower and the clock runs out.
TEST_F(CourseDrivingTest, LevelTwentyEightLeavesLittleToSpare) {
    play(28);
    followRoad(course().timeAllowed + 1, 14);
    EXPECT_EQ(referee->outcome, "TimeUp");
    play(28);
    followRoad(course().timeAllowed + 1, 16);
    EXPECT_EQ(referee->outcome, "Finished");
    EXPECT_LT(director->TimeLeft, course().timeAllowed / 5);
}

} // namespace
} // namespace game
