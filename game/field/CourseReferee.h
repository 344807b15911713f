#pragma once
// Decides the vehicle hunt's run, on the car: the checkpoints in order, then the finish, win it
// (the director's WaitFroWhile); the countdown running out, a crash into something solid at
// speed or a fall off the land lose it (WaitFroWhileOver). The first outcome holds. Its text
// tells the driver the next gate and how far it is and, at the end, what happened. It reads the
// gates in use at its start, so the course's layout comes before the car in the scene. Outside play
// (paused, or once the run is decided) it holds the car's handbrake, so the slowed game does not
// drive on.
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/field/GameMaster1.h"

#include <string>
#include <vector>

namespace game {

class CourseReferee : public engine::Behaviour {
public:
    engine::Ref<GameMaster1> director;
    std::vector<engine::Ref<engine::SceneObject>> checkpoints; // in order; hidden ones are skipped
    engine::Ref<engine::SceneObject> Finish;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> reasonText; // on the game-over panel: why the run was lost
    float wreckSpeed = 11; // m/s (40 km/h) into a tree, a rock or a wall that wreck the car
    float fallBelow = -30; // height under which the car has left the land

    int passed = 0;      // checkpoints passed
    std::string outcome; // "", "Finished", "TimeUp" or "Wrecked"

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Component& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    std::vector<engine::SceneObject*> gates() const;
    void decide(const char* what, const char* routine);
    void showProgress();
    void hint(std::string text);

    double hintUntil_ = -1; // game time a hint stays on instead of the progress
};

} // namespace game
