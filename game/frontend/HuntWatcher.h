#pragma once
// What the hunts' directors and rifles tell those who keep the record of a run: shots, hits,
// kills with their pay, and the run's end. Components that implement this hear every hunt of
// the world; a scene without one plays the same.
#include "engine/core/World.h"

#include <string>

namespace game {

class HuntWatcher {
public:
    virtual ~HuntWatcher() = default;
    virtual void shotFired() {}
    // A shot that struck an animal `distance` metres away, in the named zone ("Head").
    virtual void shotHit(float /*distance*/, const std::string& /*zone*/) {}
    // An animal down (when the teller knows which), and the coins its kill paid (0 where kills
    // pay nothing).
    virtual void animalKilled(const engine::SceneObject* /*animal*/, int /*pay*/) {}
    // The run is over, won or lost, with the seconds left on its countdown (0 without one).
    virtual void runEnded(bool /*won*/, float /*timeLeft*/) {}
};

template <class Tell>
void tellHuntWatchers(engine::World& world, Tell&& tell) {
    for (HuntWatcher* watcher : world.findAll<HuntWatcher>())
        tell(*watcher);
}

} // namespace game
