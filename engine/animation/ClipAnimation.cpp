/*
 * Tracks which named clip plays, how far it has run and how it blends with the clip before it.
 * Both play() and enabling go through crossFade(), which sets the state that advance() then moves
 * on and weight() reads. At most two clips count at once, the current one and the one fading out,
 * and only the current one has a clock.
 */
#include "engine/animation/ClipAnimation.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kTimeSlack = 1e-5f;

const bool clipAnimationRegistered =
    reflect<ClipAnimation>("ClipAnimation")
        .field("clips", &ClipAnimation::clips)
        .field("clip", &ClipAnimation::clip)
        .field("playAutomatically", &ClipAnimation::playAutomatically)
        .field("loop", &ClipAnimation::loop)
        .field("clipLength", &ClipAnimation::clipLength)
        .op("Play", &ClipAnimation::playByName)
        .op("Stop", &ClipAnimation::stop)
        .done();
} // namespace

// Only the settings are copied; the copy starts with nothing playing.
ClipAnimation::ClipAnimation(const ClipAnimation& other)
    : Component(other), clips(other.clips), clip(other.clip),
      playAutomatically(other.playAutomatically), loop(other.loop), clipLength(other.clipLength) {}

bool ClipAnimation::known(const std::string& name) const {
    if (std::find(clips.begin(), clips.end(), name) != clips.end()) return true;
    // The component may not be attached to an object yet, hence the test before asking for its
    // name.
    log::warning("no clip '" + name + "' on '" + (object_ ? object().name() : "") + "'");
    return false;
}

// Restarts from 0 even if the clip is already playing.
bool ClipAnimation::play(const std::string& name) {
    return crossFade(name, 0);
}

void ClipAnimation::playByName(std::string name) {
    play(name);
}

bool ClipAnimation::crossFade(const std::string& name, float seconds) {
    if (!known(name)) return false;
    bool fade = seconds > 0 && playing_ && current_ != name;
    // Must be taken before current_ is overwritten. A fade begun during another drops the older
    // outgoing clip at once, and the clip that was fading in starts again from full weight.
    fadingOut_ = fade ? current_ : std::string();
    fadeLength_ = fade ? seconds : 0;
    fadeElapsed_ = 0;
    current_ = name;
    time_ = 0;
    playing_ = true;
    return true;
}

// current_ is kept, so current() still names the last clip.
void ClipAnimation::stop() {
    playing_ = false;
    fadingOut_.clear();
    fadeLength_ = 0;
    time_ = 0;
}

bool ClipAnimation::isPlaying(const std::string& name) const {
    return playing_ && (name == current_ || (!fadingOut_.empty() && name == fadingOut_));
}

bool ClipAnimation::isPlaying() const {
    return playing_;
}

float ClipAnimation::weight(const std::string& name) const {
    if (!playing_) return 0;
    // 0.2 s into a 0.5 s fade the new clip weighs 0.4 and the old one 0.6.
    float in = fadeLength_ > 0 ? std::min(fadeElapsed_ / fadeLength_, 1.0f) : 1.0f;
    if (name == current_) return in;
    if (!fadingOut_.empty() && name == fadingOut_) return 1 - in;
    return 0;
}

void ClipAnimation::advance(float seconds) {
    if (!playing_ || !isActiveAndEnabled()) return;
    time_ += seconds;
    if (!fadingOut_.empty()) {
        fadeElapsed_ += seconds;
        if (fadeElapsed_ >= fadeLength_ - kTimeSlack) fadingOut_.clear();
    }
    float length = clipLength > 0 ? clipLength : 1;
    // Sixty steps of 1/60 s make one second, give or take the rounding of their sum.
    if (time_ < length - kTimeSlack) return;
    if (loop) {
        // Keeps the overshoot: 1.02 s into a 1 s clip continues at 0.02.
        time_ = std::fmod(time_, length);
        // A time just short of the end is unchanged by fmod and would leave the clip on its last
        // instant, so it wraps to 0.
        if (time_ >= length - kTimeSlack) time_ = 0;
    } else {
        // The time rests exactly on the end, and a fade longer than the clip is cut off with it.
        time_ = length;
        playing_ = false;
        fadingOut_.clear();
    }
}

void ClipAnimation::onEnable() {
    world().system<Animation>().add(*this);
    if (playAutomatically && !clip.empty()) play(clip);
}

void ClipAnimation::onDisable() {
    if (auto* animation = world().findSystem<Animation>()) animation->remove(*this);
    // Without this, a component with playAutomatically off would resume its clip when enabled
    // again.
    stop();
}

} // namespace engine
