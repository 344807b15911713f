#pragma once
// Plays a scenario's steps against a world. Waiting steps advance the world through the
// `frame` function the runner gives (one frame per call), so the runner keeps the say over
// time limits, quitting and faults. A step that names nothing throws RunError (exit status 2);
// a failed expect is recorded and the run goes on; a wait_until that times out and a press
// that cannot press are recorded and stop the scenario.
#include "app/runner/Scenario.h"

#include <functional>

namespace engine {
class Button;
class World;
class Trace;
} // namespace engine

namespace runner {

class ScenarioPlayer {
public:
    // More steps than this in a row without a frame end the run (exit status 2).
    static constexpr int kMostStepsWithoutFrame = 100'000;

    // `betweenSteps` runs between any two steps and before every later round of a repeat,
    // frames or not: the runner ends the run there on a signal.
    ScenarioPlayer(
        engine::World& world, std::function<void()> frame,
        std::function<void()> betweenSteps = [] {});

    // Runs the steps; returns false when the scenario stopped early on a failure.
    bool play(const Steps& steps);
    // Some check failed (an expect, a wait_until, a press).
    bool failed() const { return failed_; }

private:
    struct Stopped {};
    void run(const Step& step);
    // Counts a step (or a round) toward the limit of steps without a frame.
    void countStep(const std::string& label);
    void runFor(double seconds);
    void expect(const Condition& condition, const std::string& label);
    [[noreturn]] void stop(const std::string& label, const std::string& what, Json expected,
                           Json actual);
    [[noreturn]] void namesNothing(const std::string& label, const std::string& problem) const;

    void wait(const Wait& w, const std::string& label);
    void waitUntil(const WaitUntil& w, const std::string& label);
    void press(const Press& p, const std::string& label);
    void hold(const Hold& h, const std::string& label);
    void keyHold(const KeyHold& k, const std::string& label);
    // The button a press or hold step names, checked to be there, shown and interactable.
    engine::Button* pressable(const Target& target, const std::string& label, const char* step);
    // Runs `seconds`, or one frame when 0.
    void holdFor(double seconds);
    void call(const Call& c, const std::string& label);
    void set(const Set& s, const std::string& label);
    void aim(const Aim& a, const std::string& label);
    // Logs that a tag or name target names nothing now; false for other targets.
    bool nothingNamed(const Target& t, const std::string& label, const char* step) const;
    void axis(const Axis& a, const std::string& label);
    void touches(const Touches& t, const std::string& label);
    void changeWorld(const ChangeWorld& w, const std::string& label);
    void repeat(const Repeat& r, const std::string& label);

    engine::World& world_;
    engine::Trace& trace_;
    std::function<void()> frame_;
    std::function<void()> betweenSteps_;
    bool failed_ = false;
    int stepsSinceFrame_ = 0;
    bool started_ = false; // the first step has begun: later ones are "between steps"
};

} // namespace runner
