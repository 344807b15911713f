/*
 * Plays a scale and position animation as a function of elapsed time, measured from a stored
 * resting pose. restart() fixes that pose once, rewinds the clock and shows the first frame;
 * update() then advances the time until the end is reached. Several animations may sit on one
 * object, and they share the same resting pose.
 */
#include "kits/tween/TweenAnimation.h"

#include <algorithm>

namespace kits {

bool TweenAnimation::Restart(engine::SceneObject& object, std::string_view id) {
    bool found = false;
    for (const auto& c : object.components())
        if (auto* tween = dynamic_cast<TweenAnimation*>(c.get()); tween && tween->id == id) {
            tween->restart();
            found = true;
        }
    return found;
}

void TweenAnimation::restart() {
    // The resting pose is the one the object had before any animation of it ran.
    if (!rested_) {
        // Another animation may have left the object displaced, so its stored rest is used rather
        // than the pose seen now, which would shift the rest for good.
        for (const auto& c : object().components())
            if (auto* other = dynamic_cast<TweenAnimation*>(c.get()); other && other->rested_) {
                restPosition_ = other->restPosition_;
                restScale_ = other->restScale_;
                rested_ = true;
            }
        if (!rested_) {
            restPosition_ = object().localPosition();
            restScale_ = object().localScale();
            rested_ = true;
        }
    }
    elapsed_ = 0;
    playing_ = true;
    pose(0);
}

void TweenAnimation::update() {
    if (!playing_) return;
    elapsed_ += world().deltaTime();
    // A duration of zero or less jumps straight to the end pose. The cap at 1 makes the last frame
    // land exactly on it.
    float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    pose(t);
    playing_ = t < 1;
}

void TweenAnimation::pose(float t) {
    // With fromScale 0.2 and toScale 1, t = 0.5 eases to 0.75 and gives a scale factor of 0.8.
    float eased = 1 - (1 - t) * (1 - t); // ease out
    float scale = fromScale + (toScale - fromScale) * eased;
    object().setLocalScale(restScale_ * scale);
    object().setLocalPosition(restPosition_ + fromOffset + (toOffset - fromOffset) * eased);
}

// The "Restart" operation is bound to the member restart(), not to the static search by id.
static const bool tweenAnimationRegistered = engine::reflect<TweenAnimation>("TweenAnimation")
                                                 .field("id", &TweenAnimation::id)
                                                 .field("duration", &TweenAnimation::duration)
                                                 .field("fromScale", &TweenAnimation::fromScale)
                                                 .field("fromOffset", &TweenAnimation::fromOffset)
                                                 .field("toScale", &TweenAnimation::toScale)
                                                 .field("toOffset", &TweenAnimation::toOffset)
                                                 .op("Restart", &TweenAnimation::restart)
                                                 .done();

} // namespace kits
