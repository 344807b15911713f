/*
 * Turns calls on a source into requests to the world's Audio, which holds the voices, so the
 * source keeps no play position itself. Starting a sound obtains Audio through system, while
 * stopping, pausing and querying only look it up and do nothing, or report silence, when there is
 * none. The enable and disable hooks tie playback to the component's lifecycle.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
const bool audioSourceRegistered = reflect<AudioSource>("AudioSource")
                                       .field("clip", &AudioSource::clip)
                                       .field("volume", &AudioSource::volume)
                                       .field("loop", &AudioSource::loop)
                                       .field("mute", &AudioSource::mute)
                                       .field("playOnAwake", &AudioSource::playOnAwake)
                                       .field("spatial", &AudioSource::spatial)
                                       .field("minDistance", &AudioSource::minDistance)
                                       .op("Play", &AudioSource::play)
                                       .op("Stop", &AudioSource::stop)
                                       .op("Pause", &AudioSource::pause)
                                       .op("UnPause", &AudioSource::unPause)
                                       .done();
} // namespace

Audio* AudioSource::audio() const {
    // A source without an object has no world to ask, so it also gets null.
    return object_ ? object().world().findSystem<Audio>() : nullptr;
}

void AudioSource::play() {
    if (!clip) {
        log::warning("audio source on '" + object().name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        log::warning("audio source on '" + object().name() + "' is disabled and cannot play");
        return;
    }
    // Scale 1 leaves the source's volume as it is; true marks the main voice, the one that follows
    // loop and that time() reports.
    world().system<Audio>().start(*this, clip, 1, true);
}

void AudioSource::playOneShot(ClipHandle one, float volumeScale) {
    if (!one || !isActiveAndEnabled()) {
        log::warning("audio source on '" + object().name() + "' cannot play the one-shot");
        return;
    }
    // False marks a one-shot, which does not take on the source's loop setting.
    world().system<Audio>().start(*this, std::move(one), volumeScale, false);
}

void AudioSource::stop() {
    if (Audio* a = audio()) a->stop(*this);
}

void AudioSource::pause() {
    if (Audio* a = audio()) a->setSourcePaused(*this, true);
}

void AudioSource::unPause() {
    if (Audio* a = audio()) a->setSourcePaused(*this, false);
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    return a && a->playing(*this);
}

double AudioSource::time() const {
    Audio* a = audio();
    return a ? a->mainPosition(*this) : 0.0;
}

void AudioSource::onEnable() {
    // Runs at each enabling, not just the first. Component::setEnabled marks the source live
    // before this hook, so play() passes its active check; testing clip here avoids a warning for
    // an empty source.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace engine
