#pragma once
// The tween package: an authored animation on a model, known by its id and restarted by it.
// It eases the object from a start pose (a scale factor and an offset from where it rests) to
// its resting pose over `duration` seconds of game time.
//   {"class": "TweenAnimation", "fields": {"id": "1", "fromScale": 0.2, "duration": 0.4}}
#include "engine/core/World.h"

#include <string>
#include <string_view>

namespace kits {

class TweenAnimation : public engine::Behaviour {
public:
    std::string id;
    float duration = 0.4f;
    float fromScale = 1;        // scale at the start, as a factor of the resting scale
    engine::Vec3 fromOffset{0}; // position at the start, from the resting position
    float toScale = 1;          // and at the end: an animation that leaves ends away from rest
    engine::Vec3 toOffset{0};

    // Restarts every animation with that id on the object; false when it has none.
    static bool Restart(engine::SceneObject& object, std::string_view id);
    void restart();
    bool playing() const { return playing_; }

    void update() override;

private:
    void pose(float t);
    bool rested_ = false;
    engine::Vec3 restPosition_{0}, restScale_{1};
    float elapsed_ = 0;
    bool playing_ = false;
};

} // namespace kits
