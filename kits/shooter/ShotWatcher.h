#pragma once
// What a weapon tells those who keep count of its shots: each shot fired (once, whatever its
// pellets) and each ray that struck something, with whether the struck object heard the hit
// (an animal, a hit zone) or was mere scenery. Components that implement this hear every
// weapon of the world.
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace kits {

class Weapon;

class ShotWatcher {
public:
    virtual ~ShotWatcher() = default;
    virtual void shotFired(const Weapon&) {}
    virtual void shotStruck(const Weapon&, engine::SceneObject& /*struck*/, float /*distance*/,
                            bool /*heard*/) {}
};

} // namespace kits
