/*
 * Keeps a list of sounding entries, each a source, its clip and a position in seconds, and works
 * out how loud each one is. start() adds entries, advance() moves them and drops those that have
 * ended, and activeVoices() turns the rest into voices as heard from the first enabled listener.
 * Without a listener no voices come out, yet the positions still move.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Camera.h"

#include <cmath>

namespace engine {

namespace {
// Sixty steps of 1/60 s make one second, give or take the rounding of their sum.
bool ended(const auto& e) {
    return e.position >= double(e.clip->length()) - kClockEpsilon;
}
} // namespace

Audio::Audio(World& world) : world_(world) {
    world.onPhase(FramePhase::Input, [this] { advance(world_.clock().realDelta); });
}

void Audio::setListenerVolume(float v) {
    // NaN becomes silence here, or it would spread into the volume of every voice.
    listenerVolume_ = std::isnan(v) ? 0.0f : clampf(v, 0, 1);
}

namespace {
AudioListener* firstListener(const World& world) {
    for (AudioListener* l : world.findAll<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}
} // namespace

bool Audio::listening() const {
    return firstListener(world_) != nullptr;
}

std::optional<Vec3> Audio::earPosition() const {
    AudioListener* l = firstListener(world_);
    if (!l) return std::nullopt;
    // With no active camera, the listener's own object is the ear.
    if (l->followsActiveCamera)
        if (Camera* camera = Camera::active(world_)) return camera->object().position();
    return l->object().position();
}

// A spatial source is at full volume within its minDistance of the ears and falls off as
// the inverse of the distance beyond.
float Audio::distanceGain(const AudioSource& s, std::optional<Vec3> ears) const {
    if (!s.spatial || !ears) return 1;
    float d = glm::distance(*ears, s.object().position());
    // With minDistance 5, a source 20 away plays at 0.25. A distance of 0 with minDistance 0 takes
    // the first branch, so it never divides 0 by 0.
    return d <= s.minDistance ? 1.0f : std::max(s.minDistance, 0.0f) / d;
}

// Only a source's main entry can loop. The flag is read live, so clearing it lets the current pass
// play out.
bool Audio::loops(const Entry& e) const {
    AudioSource* s = e.source.get();
    return e.main && s && s->loop;
}

std::vector<Voice> Audio::activeVoices() const {
    std::vector<Voice> out;
    if (paused_ || !listening()) return out;
    std::optional<Vec3> ears = earPosition();
    for (const Entry& e : entries_) {
        AudioSource* s = e.source.get();
        if (!s || e.paused) continue;
        // A muted source still yields a voice, at volume 0, and its position keeps moving.
        float volume = s->mute ? 0.0f
                               : clampf(s->volume, 0, 1) * e.volumeScale * listenerVolume_ *
                                     distanceGain(*s, ears);
        out.push_back({e.clip, e.position, volume, loops(e)});
    }
    return out;
}

void Audio::start(AudioSource& source, ClipHandle clip, float volumeScale, bool main) {
    // Returns before the erase below, so an empty clip does not cut off what the source is
    // playing.
    if (!clip || clip->samples.empty()) return;
    // A source has at most one main entry; the others pile up and overlap.
    if (main)
        std::erase_if(entries_,
                      [&](const Entry& e) { return e.main && e.source.get() == &source; });
    entries_.push_back({Ref<AudioSource>(&source), std::move(clip), 0.0,
                        std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f), main, false});
}

void Audio::stop(const AudioSource& source) {
    std::erase_if(entries_, [&](const Entry& e) { return e.source.get() == &source; });
}

// Marks only the entries present now; one started later plays unpaused.
void Audio::setSourcePaused(const AudioSource& source, bool on) {
    for (Entry& e : entries_)
        if (e.source.get() == &source) e.paused = on;
}

bool Audio::playing(const AudioSource& source) const {
    for (const Entry& e : entries_)
        if (e.source.get() == &source && !e.paused) return true;
    return false;
}

double Audio::mainPosition(const AudioSource& source) const {
    for (const Entry& e : entries_)
        if (e.main && e.source.get() == &source) return e.position;
    return 0.0;
}

void Audio::advance(double seconds) {
    // Runs even while paused, so entries of destroyed sources do not pile up.
    std::erase_if(entries_, [](const Entry& e) { return !e.source; });
    if (paused_) return;
    for (Entry& e : entries_) {
        if (e.paused) continue;
        e.position += seconds;
        double length = e.clip->length();
        // Loops wrap before the erase below, which would otherwise remove them as ended.
        if (ended(e) && loops(e)) {
            e.position = std::fmod(e.position, length);
            // A position within the epsilon short of the end passes through fmod unchanged and
            // would still count as ended.
            if (ended(e)) e.position = 0;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return ended(e); });
}

} // namespace engine
